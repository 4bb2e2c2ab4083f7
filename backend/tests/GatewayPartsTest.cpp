// The gateway's parts that need no server: body screening and settings.

#include <gtest/gtest.h>

#include <cstdlib>

#include "GatewaySettings.h"
#include "RequestBody.h"

namespace duovella::testing {
namespace {

// Checks body screening and settings parsing by direct calls, with no gateway or database running.
// A table of bodies goes through RequestBody::objectKeys, which yields the set of outer keys or
// nullopt for a refused body. The settings tests then run the command-line parser against
// environment variables they set themselves. Because the environment belongs to the whole process,
// their fixture clears the variables before each test and puts the old values back afterwards.
struct KeysCase {
  const char* label;
  std::string body;
  // An empty set and nullopt are different results: "{}" is a valid object without keys, while
  // "[1,2]" is refused.
  std::optional<std::set<std::string>> keys;
};

class RequestBodyTest : public ::testing::TestWithParam<KeysCase> {};

TEST_P(RequestBodyTest, FindsTheOuterKeys) { EXPECT_EQ(RequestBody::objectKeys(GetParam().body), GetParam().keys); }

INSTANTIATE_TEST_SUITE_P(
    Bodies, RequestBodyTest,
    ::testing::Values(
        KeysCase{"empty_object", "{}", std::set<std::string>{}},
        KeysCase{"flat", R"({"b":1,"a":"x","c":null})", std::set<std::string>{"a", "b", "c"}},
        KeysCase{"nested_keys_ignored", R"({"a":{"inner":1},"b":[{"deep":2}]})", std::set<std::string>{"a", "b"}},
        KeysCase{"escaped_key_decoded", R"({"p_room\u005fcode":"AB12"})", std::set<std::string>{"p_room_code"}},
        KeysCase{"repeated_key_once", R"({"a":1,"a":2})", std::set<std::string>{"a"}},
        KeysCase{"whitespace_around", " \n{\"a\" : 1 }\t", std::set<std::string>{"a"}},
        KeysCase{"depth_at_limit",
                 "{\"a\":" + std::string(RequestBody::kMaxDepth - 1, '[') +
                     std::string(RequestBody::kMaxDepth - 1, ']') + "}",
                 std::set<std::string>{"a"}},
        KeysCase{"depth_over_limit",
                 "{\"a\":" + std::string(RequestBody::kMaxDepth, '[') + std::string(RequestBody::kMaxDepth, ']') + "}",
                 std::nullopt},
        KeysCase{"not_an_object", "[1,2]", std::nullopt}, KeysCase{"scalar", "42", std::nullopt},
        KeysCase{"lone_surrogate", R"({"a":"\ud800"})", std::nullopt},
        KeysCase{"control_character", "{\"a\":\"x\ty\"}", std::nullopt},
        KeysCase{"nan_literal", R"({"a":NaN})", std::nullopt}, KeysCase{"comment", R"({"a":1 /* x */})", std::nullopt}),
    [](const auto& info) { return std::string(info.param.label); });

// Sets the gateway's variables for one test and restores them after.
class GatewaySettingsTest : public ::testing::Test {
 protected:
  // Any variable that a test sets must be listed here, or its value would leak into later tests.
  // Listed variables that no test sets are still cleared, so the caller's shell can't change a
  // result.
  static constexpr const char* kVariables[] = {"DUOVELLA_GATEWAY_PORT",         "DUOVELLA_GATEWAY_KEY",
                                               "DUOVELLA_GATEWAY_DATABASE_URL", "DUOVELLA_GATEWAY_POOL_SIZE",
                                               "DUOVELLA_GATEWAY_THREADS",      "DUOVELLA_GATEWAY_MAX_BODY_BYTES",
                                               "DUOVELLA_TEST_OTHER_KEY"};
  void SetUp() override {
    for (const char* name : kVariables) {
      // The value is copied into a string before unsetenv, which may invalidate the pointer from
      // getenv. Variables that were not set are not recorded and so stay unset after the test.
      if (const char* value = std::getenv(name)) saved_.emplace_back(name, value);
      unsetenv(name);
    }
  }
  void TearDown() override {
    // All are removed first, so that one the test added, but which was not there before, does not
    // survive.
    for (const char* name : kVariables) unsetenv(name);
    for (const auto& [name, value] : saved_) setenv(name.c_str(), value.c_str(), 1);
  }

  // Puts a program name in front, since the parser expects argv[0] there. error_ and help_ are not
  // reset here, so they can still hold the outcome of an earlier call.
  std::optional<GatewaySettings> parse(std::vector<const char*> args) {
    args.insert(args.begin(), "duovella_room_gateway");
    return GatewaySettings::fromCommandLine(static_cast<int>(args.size()), args.data(), error_, help_);
  }

  std::vector<std::pair<std::string, std::string>> saved_;
  std::string error_;
  bool help_ = false;
};

TEST_F(GatewaySettingsTest, FlagsOverrideTheEnvironment) {
  setenv("DUOVELLA_GATEWAY_KEY", "secret-key-1", 1);
  setenv("DUOVELLA_GATEWAY_DATABASE_URL", "dbname=from_env", 1);
  setenv("DUOVELLA_GATEWAY_PORT", "6000", 1);
  setenv("DUOVELLA_GATEWAY_POOL_SIZE", "4", 1);
  auto settings = parse({});
  ASSERT_TRUE(settings) << error_;
  EXPECT_EQ(settings->port, 6000);
  EXPECT_EQ(settings->poolSize, 4u);
  EXPECT_EQ(settings->databaseUrl, "dbname=from_env");
  EXPECT_EQ(settings->publishableKey, "secret-key-1");

  // Both spellings are covered, "--port 7000" and "--pool-size=9". The environment still says 6000
  // and 4, so 7000 and 9 can only come from the flags.
  settings = parse({"--port", "7000", "--pool-size=9", "--database-url", "dbname=from_flag", "--threads", "12",
                    "--max-body-bytes", "2048"});
  ASSERT_TRUE(settings) << error_;
  EXPECT_EQ(settings->port, 7000);
  EXPECT_EQ(settings->poolSize, 9u);
  EXPECT_EQ(settings->threads, 12u);
  EXPECT_EQ(settings->maxBodyBytes, 2048u);
  EXPECT_EQ(settings->databaseUrl, "dbname=from_flag");

  setenv("DUOVELLA_TEST_OTHER_KEY", "secret-key-2", 1);
  // The flag carries the name of a variable, not the key. It wins although DUOVELLA_GATEWAY_KEY is
  // still set to the first key.
  settings = parse({"--key-env", "DUOVELLA_TEST_OTHER_KEY"});
  ASSERT_TRUE(settings) << error_;
  EXPECT_EQ(settings->publishableKey, "secret-key-2");
}

TEST_F(GatewaySettingsTest, RefusesMissingAndMalformedValuesWithoutShowingTheKey) {
  setenv("DUOVELLA_GATEWAY_DATABASE_URL", "dbname=x", 1);
  // The database URL is set, so the key is the one required value lacking and the error has to
  // name it.
  EXPECT_FALSE(parse({}));
  EXPECT_NE(error_.find("DUOVELLA_GATEWAY_KEY"), std::string::npos) << error_;

  setenv("DUOVELLA_GATEWAY_KEY", "secret-key-1", 1);
  // Key and URL are now both valid, so each refusal is due to the argument alone. 65536 is one
  // above the highest port, and {"--port"} has no value. The last entry passes the key itself as a
  // stray argument, which the error must not repeat.
  const std::vector<std::vector<const char*>> bad = {
      {"--port", "65536"},       {"--port", "-1"}, {"--port", "12ab"}, {"--pool-size", "0"}, {"--threads", ""},
      {"--max-body-bytes", "0"}, {"--port"},       {"--unknown"},      {"secret-key-1"},
  };
  for (const auto& args : bad) {
    // Cleared each time, or a message from the previous entry would satisfy the check for a
    // non-empty error.
    error_.clear();
    EXPECT_FALSE(parse(args)) << args[0];
    EXPECT_FALSE(error_.empty()) << args[0];
    EXPECT_EQ(error_.find("secret-key-1"), std::string::npos) << error_;
  }
  unsetenv("DUOVELLA_GATEWAY_DATABASE_URL");
  EXPECT_FALSE(parse({}));
  // The left side runs first, so help_ is read after parse has set it. Help also returns nullopt,
  // and main tells it from an error by this flag alone. It works here with no database URL set.
  EXPECT_TRUE(parse({"--help"}) == std::nullopt && help_);
}

}  // namespace
}  // namespace duovella::testing
