/*
 * Carries all notifications over one shared signal: post() emits it, and each connection made by
 * observe() filters by name.
 */
#include "platform/InAppNotifications.h"

namespace duovella {

void InAppNotifications::post(const QString& name, const QVariant& object) { Q_EMIT posted(name, object); }

QMetaObject::Connection InAppNotifications::observe(const QString& name, QObject* context,
                                                    std::function<void(const QVariant& object)> handler) {
  // Direct delivery runs the handler inside post(), on the posting thread.
  return connect(
      this, &InAppNotifications::posted, context,
      [name, handler = std::move(handler)](const QString& postedName, const QVariant& object) {
        if (postedName == name) handler(object);
      },
      Qt::DirectConnection);
}

}  // namespace duovella
