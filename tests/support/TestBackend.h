#pragma once
// Where the integration tests find the local room backend that scripts/test starts.

#include <QString>
#include <QUrl>
#include <gtest/gtest.h>
#include <optional>

namespace duovella::testing {

struct TestBackend {
  QUrl baseUrl;
  QString publishableKey;
};

// The backend from DUOVELLA_TEST_BACKEND_URL / DUOVELLA_TEST_BACKEND_KEY, or nothing when unset.
inline std::optional<TestBackend> testBackend() {
  const QByteArray url = qgetenv("DUOVELLA_TEST_BACKEND_URL");
  if (url.isEmpty()) return std::nullopt;
  return TestBackend{QUrl(QString::fromUtf8(url)), QString::fromUtf8(qgetenv("DUOVELLA_TEST_BACKEND_KEY"))};
}

}  // namespace duovella::testing

// Skips a test by hand when no backend runs; under CI (CI set) a missing backend is a failure.
#define DUOVELLA_REQUIRE_TEST_BACKEND(var)                                                    \
  const auto var##Optional = ::duovella::testing::testBackend();                              \
  if (!var##Optional) {                                                                       \
    if (!qgetenv("CI").isEmpty()) FAIL() << "DUOVELLA_TEST_BACKEND_URL is not set";            \
    GTEST_SKIP() << "no local backend: run scripts/dev-backend start and export its variables"; \
  }                                                                                           \
  const ::duovella::testing::TestBackend& var = *var##Optional
