#pragma once
// What the first-run setup shows when it comes into view: the stored nickname and style and the two
// permissions already granted.

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QString>

namespace duovella {

struct InitialSetupPrefill {
  Q_GADGET
  QML_VALUE_TYPE(initialSetupPrefill)
  Q_PROPERTY(QString nickname MEMBER nickname)
  Q_PROPERTY(QString style MEMBER style)
  Q_PROPERTY(bool healthGranted MEMBER healthGranted)
  Q_PROPERTY(bool notificationGranted MEMBER notificationGranted)

 public:
  QString nickname;
  // A style raw value; an unknown stored value reads as cloud.
  QString style = QStringLiteral("cloud");
  bool healthGranted = false;
  bool notificationGranted = false;
  bool operator==(const InitialSetupPrefill&) const = default;
};

}  // namespace duovella
