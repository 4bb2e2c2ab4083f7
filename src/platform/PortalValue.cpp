/*
 * Peels up to three D-Bus wrappers off a value.
 */
#include "platform/PortalValue.h"

#include <QDBusArgument>
#include <QDBusVariant>

namespace duovella {

QVariant unwrapPortalValue(QVariant value) {
  // A value in two wrappers takes two passes and leaves the loop on the third; a fourth wrapper
  // would remain.
  for (int depth = 0; depth < 3; ++depth) {
    if (value.metaType() == QMetaType::fromType<QDBusVariant>()) {
      value = value.value<QDBusVariant>().variant();
    } else if (value.metaType() == QMetaType::fromType<QDBusArgument>()) {
      QDBusVariant inner;
      value.value<QDBusArgument>() >> inner;
      value = inner.variant();
    } else {
      break;
    }
  }
  return value;
}

}  // namespace duovella
