#include "app/FirstFrame.h"

#include <QQuickWindow>
#include <memory>

namespace duovella {

void FirstFrame::after(QQuickWindow& window, QObject* context, std::function<void()> action) {
  auto connection = std::make_shared<QMetaObject::Connection>();
  // Queued: the frame is swapped on the render thread or inside the render pass; the action runs
  // afterwards on the event loop.
  *connection = QObject::connect(
      &window, &QQuickWindow::frameSwapped, context,
      [connection, action = std::move(action)] {
        if (!*connection) return;
        QObject::disconnect(*connection);
        *connection = {};
        action();
      },
      Qt::QueuedConnection);
}

}  // namespace duovella
