#pragma once
// The room backend's base URL and publishable key, fixed when the app is built.

#include <QString>
#include <QUrl>

namespace duovella {

class BackendConfig {
 public:
  BackendConfig() = delete;
  static QUrl supabaseURL();
  // Sent as the "apikey" header.
  static QString publishableKey();
};

}  // namespace duovella
