#pragma once
// The names the desktop knows the app by: its display name, its reverse-DNS id (desktop entry,
// window, icon and notifications) and the window icon compiled into the program.

#include <QString>

namespace duovella {

struct AppIdentity {
  static inline const QString displayName = QStringLiteral("Tevi");
  static inline const QString applicationId = QStringLiteral("com.ruvo.duovella");
  static inline const QString iconResource = QStringLiteral(":/duovella/com.ruvo.duovella.svg");
};

}  // namespace duovella
