#include "model/BackendConfig.h"

#include "BuildSettings.h"

namespace duovella {

// The build checks the URL when it is configured, so parsing here cannot fail.
QUrl BackendConfig::supabaseURL() { return QUrl(QStringLiteral(DUOVELLA_SUPABASE_URL), QUrl::StrictMode); }

QString BackendConfig::publishableKey() { return QStringLiteral(DUOVELLA_PUBLISHABLE_KEY); }

}  // namespace duovella
