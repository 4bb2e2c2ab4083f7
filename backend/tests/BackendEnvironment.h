#pragma once
// Where the gateway tests find the running backend (printed by scripts/dev-backend start).

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace duovella::testing {

// The running gateway and the connection strings of its database.
struct BackendEnvironment {
  std::string url;
  std::string key;
  std::string databaseUrl;         // a superuser, for looking at and preparing rows
  std::string gatewayDatabaseUrl;  // the gateway's login role, for gateways the tests start themselves

  static std::optional<BackendEnvironment> fromEnvironment() {
    auto value = [](const char* name) {
      const char* text = std::getenv(name);
      return std::string(text ? text : "");
    };
    BackendEnvironment environment{value("DUOVELLA_TEST_BACKEND_URL"), value("DUOVELLA_TEST_BACKEND_KEY"),
                                   value("DUOVELLA_TEST_DATABASE_URL"), value("DUOVELLA_TEST_GATEWAY_DATABASE_URL")};
    if (environment.url.empty() || environment.key.empty() || environment.databaseUrl.empty() ||
        environment.gatewayDatabaseUrl.empty()) {
      return std::nullopt;
    }
    return environment;
  }
};

}  // namespace duovella::testing

// Skips by hand when no backend runs; under CI a missing backend is a failure. Use in a test body
// or SetUp(): it returns from the enclosing function.
#define DUOVELLA_SKIP_WITHOUT_GATEWAY_BACKEND(optional)                                                         \
  if (!(optional)) {                                                                                            \
    if (std::getenv("CI") && *std::getenv("CI")) FAIL() << "the DUOVELLA_TEST_* backend variables are not set"; \
    GTEST_SKIP() << "no local backend: run scripts/dev-backend start and export its variables";                 \
  }

#define DUOVELLA_REQUIRE_GATEWAY_BACKEND(var)                                            \
  const auto var##Optional = ::duovella::testing::BackendEnvironment::fromEnvironment(); \
  DUOVELLA_SKIP_WITHOUT_GATEWAY_BACKEND(var##Optional)                                   \
  const ::duovella::testing::BackendEnvironment& var = *var##Optional
