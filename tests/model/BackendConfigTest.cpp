/*
 * Checks that the backend address and publishable key match the build settings, are not empty and
 * use a web scheme.
 */
#include <gtest/gtest.h>

#include "BuildSettings.h"
#include "model/BackendConfig.h"

namespace duovella {
namespace {

TEST(BackendConfig, ComesFromTheBuildSettings) {
  const QUrl url = BackendConfig::supabaseURL();
  EXPECT_TRUE(url.isValid());
  EXPECT_FALSE(url.host().isEmpty());
  EXPECT_TRUE(url.scheme() == "https" || url.scheme() == "http");
  // QStringLiteral needs a literal, so the macro must expand to quoted text.
  EXPECT_EQ(url, QUrl(QStringLiteral(DUOVELLA_SUPABASE_URL)));
  EXPECT_EQ(BackendConfig::publishableKey(), QStringLiteral(DUOVELLA_PUBLISHABLE_KEY));
  EXPECT_FALSE(BackendConfig::publishableKey().isEmpty());
}

}  // namespace
}  // namespace duovella
