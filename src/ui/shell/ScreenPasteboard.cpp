#include "ui/shell/ScreenPasteboard.h"

#include <QQmlEngine>

#include "platform/Pasteboard.h"
#include "platform/Platform.h"
#include "ui/shell/UiContext.h"

namespace duovella {

ScreenPasteboard* ScreenPasteboard::create(QQmlEngine* engine, QJSEngine*) {
  // One per engine, owned by it: each simulated phone writes to its own pasteboard.
  return new ScreenPasteboard(UiContext::create(engine, nullptr)->platform().pasteboard);
}

void ScreenPasteboard::setText(const QString& text) {
  if (pasteboard_) pasteboard_->setString(text);
}

}  // namespace duovella
