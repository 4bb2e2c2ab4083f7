#pragma once
// Runs an action once, on the event loop right after a window's first frame is on screen: work
// the first frame does not need waits until a person sees the window.

#include <QObject>
#include <functional>

class QQuickWindow;

namespace duovella {

class FirstFrame {
 public:
  FirstFrame() = delete;

  // `action` runs once, after the first frame `window` swaps from now on, unless `context` is
  // gone by then.
  static void after(QQuickWindow& window, QObject* context, std::function<void()> action);
};

}  // namespace duovella
