// The gateway's HTTP dialect: key checks, paths, methods, bodies, argument matching and result shapes.

#include <gtest/gtest.h>

#include <regex>

#include "BackendEnvironment.h"
#include "RoomFixtures.h"
#include "RpcClient.h"
#include "RpcError.h"

namespace duovella::testing {
namespace {

// Sends HTTP requests to the running backend and compares status, error code, message and content
// type with the PostgREST-style answers clients rely on. Tables of cases cover keys, function
// names, bodies and argument types, each fed to one parameterized test. The checks follow a
// request inwards: key, method, path, body, matching of argument names, conversion of values in
// the database, and the shape of the result. The two RpcError tests at the end call that type
// directly and need no backend.
struct KeyCase {
  const char* label;
  std::optional<std::string> key;
  const char* message;
};

class GatewayKeyTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(GatewayKeyTest, RefusesRequestsWithoutTheKey) {
  DUOVELLA_REQUIRE_GATEWAY_BACKEND(backend);
  RpcClient client(backend.url, backend.key);
  httplib::Headers headers;
  // Without a value no header is sent at all; an empty string sends the header with nothing in it.
  // Both must give the same message.
  if (GetParam().key) headers.emplace("apikey", *GetParam().key);
  const std::string body = R"({"p_room_code":"AB12","p_device_id":"x"})";
  // A GET without a valid key gets 401, though with the key it would get 405. So the key is
  // checked before the method.
  for (const char* method : {"POST", "GET"}) {
    const RpcReply reply =
        client.send(method, "/rest/v1/rpc/delete_couple_member", method == std::string("POST") ? body : "", headers);
    EXPECT_EQ(reply.status, 401) << method;
    EXPECT_EQ(reply.message(), GetParam().message) << method;
    EXPECT_EQ(reply.contentType, "application/json; charset=utf-8");
    // The configured key never appears in an answer.
    EXPECT_EQ(reply.body.find(backend.key), std::string::npos);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Keys, GatewayKeyTest,
    ::testing::Values(KeyCase{"missing", std::nullopt, "No API key found in request"},
                      KeyCase{"empty", std::string(), "No API key found in request"},
                      KeyCase{"wrong", std::string("sb_publishable_not_this_one"), "Invalid API key"},
                      KeyCase{"prefix", std::string("sb_publishable_duovella_local"), "Invalid API key"},
                      KeyCase{"longer", std::string("sb_publishable_duovella_local_development_0001x"),
                              "Invalid API key"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(GatewayRoutingTest, AnswersOtherMethodsWith405) {
  DUOVELLA_REQUIRE_GATEWAY_BACKEND(backend);
  RpcClient client(backend.url, backend.key);
  for (const char* method : {"GET", "PUT", "PATCH", "DELETE", "OPTIONS", "TRACE"}) {
    // PUT and PATCH carry a body here, so the gateway has something to read off the connection
    // before the next request.
    const RpcReply reply = client.send(method, "/rest/v1/rpc/sync_couple_member",
                                       std::string(method) == "PUT" || std::string(method) == "PATCH" ? "{}" : "",
                                       {{"apikey", backend.key}});
    EXPECT_EQ(reply.status, 405) << method;
    EXPECT_EQ(reply.code(), "PGRST101") << method;
  }
  // Refused bodies were read to their end, so the connection still carries the next call.
  const RpcReply next = client.call("delete_couple_member", {{"p_room_code", "AB12"}, {"p_device_id", "nobody"}});
  EXPECT_EQ(next.status, 200);
  // No member "nobody" was deleted, so the procedure's boolean comes back as bare text, neither
  // quoted nor in an array.
  EXPECT_EQ(next.body, "false");
}

TEST(GatewayRoutingTest, AnswersPathsOutsideRpcWith404) {
  DUOVELLA_REQUIRE_GATEWAY_BACKEND(backend);
  RpcClient client(backend.url, backend.key);
  // The cases are a table path, an empty function name, a name with a further segment, and a
  // callable function under another version prefix. The key is valid in each, so the 404 comes
  // from the path.
  for (const char* path :
       {"/", "/rest/v1/couple_members", "/rest/v1/rpc/", "/rest/v1/rpc/a/b", "/rest/v2/rpc/sync_couple_member"}) {
    const RpcReply reply = client.send("POST", path, "{}", {{"apikey", backend.key}});
    EXPECT_EQ(reply.status, 404) << path;
    EXPECT_EQ(reply.contentType, "application/json; charset=utf-8") << path;
    EXPECT_FALSE(reply.message().empty()) << path;
  }
}

struct MissingFunctionCase {
  const char* label;
  std::string function;
  std::string body;
  std::string message;
};

class GatewayMissingFunctionTest : public ::testing::TestWithParam<MissingFunctionCase> {};

// The set of argument names has to fit a function exactly: one too few, one too many and one
// misspelt all end in the same 404. The message lists the names sorted, whatever their order in
// the body.
TEST_P(GatewayMissingFunctionTest, Answers404WithTheSortedArguments) {
  DUOVELLA_REQUIRE_GATEWAY_BACKEND(backend);
  RpcClient client(backend.url, backend.key);
  const RpcReply reply = client.post(GetParam().function, GetParam().body);
  EXPECT_EQ(reply.status, 404);
  EXPECT_EQ(reply.code(), "PGRST202");
  EXPECT_EQ(reply.message(), GetParam().message);
}

// Sorting goes by character code, so p_Note comes before p_device_id because capital letters
// precede small ones. pg_sleep exists in pg_catalog but is not found, since only public is
// searched. The 200-letter name comes back whole, although PostgreSQL normally cuts identifiers to
// 63 bytes.
INSTANTIATE_TEST_SUITE_P(
    Functions, GatewayMissingFunctionTest,
    ::testing::Values(
        MissingFunctionCase{"unknown_function", "no_such_function", R"({"b":1,"a":2})",
                            "Could not find the function public.no_such_function(a, b) in the schema cache"},
        MissingFunctionCase{"missing_argument", "delete_couple_member", R"({"p_room_code":"AB12"})",
                            "Could not find the function public.delete_couple_member(p_room_code) in the schema cache"},
        MissingFunctionCase{"extra_argument", "delete_couple_member",
                            R"({"p_room_code":"AB12","p_device_id":"d","p_note":"x"})",
                            "Could not find the function public.delete_couple_member(p_device_id, p_note, p_room_code) "
                            "in the schema cache"},
        MissingFunctionCase{
            "misspelt_argument", "send_couple_hug", R"({"p_room_code":"AB12","p_device_id":"d","p_Note":"x"})",
            "Could not find the function public.send_couple_hug(p_Note, p_device_id, p_room_code) in the schema cache"},
        MissingFunctionCase{
            "no_arguments", "delete_couple_member", "{}",
            "Could not find the function public.delete_couple_member without parameters in the schema cache"},
        MissingFunctionCase{"other_schema", "pg_sleep", R"({"seconds":1})",
                            "Could not find the function public.pg_sleep(seconds) in the schema cache"},
        MissingFunctionCase{
            "long_name", std::string(200, 'f'), "{}",
            "Could not find the function public." + std::string(200, 'f') + " without parameters in the schema cache"}),
    [](const auto& info) { return std::string(info.param.label); });

struct BadBodyCase {
  const char* label;
  std::string body;
};

class GatewayBadBodyTest : public ::testing::TestWithParam<BadBodyCase> {};

// The function exists, so the refusal must come from screening the body. Every kind of bad body
// shares one code and message, which is different from the PGRST202 of an unmatched function.
TEST_P(GatewayBadBodyTest, Answers400InvalidJson) {
  DUOVELLA_REQUIRE_GATEWAY_BACKEND(backend);
  RpcClient client(backend.url, backend.key);
  const RpcReply reply = client.post("delete_couple_member", GetParam().body);
  EXPECT_EQ(reply.status, 400);
  EXPECT_EQ(reply.code(), "PGRST102");
  EXPECT_EQ(reply.message(), "Empty or invalid json");
}

// Valid JSON that is not an object, such as null or an array, is refused like broken text. The
// byte \xff can't occur in UTF-8. The raw_nul body is built with an explicit length, because a
// string made from the bare literal would end at the NUL; the 1 taken off is the literal's own
// terminator. The deep_nesting body opens 100000 arrays, which must give a plain 400 and not
// exhaust the stack.
INSTANTIATE_TEST_SUITE_P(
    Bodies, GatewayBadBodyTest,
    ::testing::Values(BadBodyCase{"empty", ""}, BadBodyCase{"blank", "  \n"},
                      BadBodyCase{"cut_off", R"({"p_room_code":"AB)"},
                      BadBodyCase{"trailing_text", R"({"p_room_code":"AB12","p_device_id":"d"} x)"},
                      BadBodyCase{"two_objects", R"({"p_room_code":"AB12"}{"p_device_id":"d"})"},
                      BadBodyCase{"array", R"([{"p_room_code":"AB12","p_device_id":"d"}])"},
                      BadBodyCase{"string", R"("p_room_code")"}, BadBodyCase{"null", "null"},
                      BadBodyCase{"single_quotes", R"({'p_room_code':'AB12'})"},
                      BadBodyCase{"broken_utf8", std::string("{\"p_room_code\":\"AB\xff\",\"p_device_id\":\"d\"}")},
                      BadBodyCase{"raw_nul",
                                  std::string("{\"p_room_code\":\"AB\0\",\"p_device_id\":\"d\"}",
                                              sizeof("{\"p_room_code\":\"AB\0\",\"p_device_id\":\"d\"}") - 1)},
                      BadBodyCase{"deep_nesting", R"({"p_room_code":)" + std::string(100000, '[') +
                                                      std::string(100000, ']') + R"(,"p_device_id":"d"})"}),
    [](const auto& info) { return std::string(info.param.label); });

struct WrongTypeCase {
  const char* label;
  const char* key;
  // Held as JSON so that a case can be a number, an object or an array as well as text.
  nlohmann::json value;
};

class GatewayWrongTypeTest : public ::testing::TestWithParam<WrongTypeCase> {};

TEST_P(GatewayWrongTypeTest, Answers400WithTheDatabaseCode) {
  DUOVELLA_REQUIRE_GATEWAY_BACKEND(backend);
  RpcClient client(backend.url, backend.key);
  // Starting from a complete body and replacing one value leaves a single fault per request. The
  // argument names still match, so the call gets as far as the database.
  nlohmann::json body = memberBody(uniqueRoomCode(), "wrong-type-device");
  body[GetParam().key] = GetParam().value;
  const RpcReply reply = client.call("sync_couple_member", body);
  EXPECT_EQ(reply.status, 400) << reply.body;
  // 22P02 is PostgreSQL's code for text it can't read as the wanted type. It shows that 12.5 was
  // read as integer text; a numeric value cast to integer would have been rounded and accepted.
  EXPECT_EQ(reply.code(), "22P02") << reply.body;
}

INSTANTIATE_TEST_SUITE_P(
    Types, GatewayWrongTypeTest,
    ::testing::Values(WrongTypeCase{"text_for_integer", "p_stress_score", "abc"},
                      WrongTypeCase{"fraction_for_integer", "p_battery_percent", 12.5},
                      WrongTypeCase{"text_for_number", "p_hrv_ms", "fast"},
                      WrongTypeCase{"text_for_boolean", "p_is_charging", "maybe"},
                      WrongTypeCase{"object_for_integer", "p_today_steps", nlohmann::json::object({{"a", 1}})},
                      WrongTypeCase{"array_for_integer", "p_step_goal", nlohmann::json::array({1, 2})}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(GatewayResultTest, ReturnsRowsAsAnArrayAndBooleansBare) {
  DUOVELLA_REQUIRE_GATEWAY_BACKEND(backend);
  RpcClient client(backend.url, backend.key);
  // A room code of its own keeps rows from other tests out of the single-row check below.
  const std::string room = uniqueRoomCode();
  const RpcReply synced = client.call("sync_couple_member", memberBody(room, "result-device"));
  // The checks from here on index into the answer, so the test stops if the call failed.
  ASSERT_EQ(synced.status, 200) << synced.body;
  EXPECT_EQ(synced.contentType, "application/json; charset=utf-8");
  const nlohmann::json rows = synced.json();
  ASSERT_TRUE(rows.is_array());
  ASSERT_EQ(rows.size(), 1u);
  const nlohmann::json& row = rows[0];
  EXPECT_EQ(row["room_code"], room);
  EXPECT_EQ(row["device_id"], "result-device");
  EXPECT_EQ(row["display_name"], "小美");
  EXPECT_EQ(row["avatar_emoji"], "bunny|77");
  // Comparing with 42 would also accept 42.0, because the JSON library compares integers and
  // floating-point numbers by value. This check requires an integer in the answer.
  EXPECT_TRUE(row["stress_score"].is_number_integer());
  EXPECT_EQ(row["stress_score"], 42);
  // 48.5 and 7.25 have exact binary forms, so comparing them for equality is sound.
  EXPECT_EQ(row["hrv_ms"], 48.5);
  EXPECT_EQ(row["sleep_hours"], 7.25);
  EXPECT_EQ(row["is_charging"], false);
  EXPECT_EQ(row["step_goal"], 8000);
  // No hug was sent from this new room. The columns appear with null values.
  EXPECT_TRUE(row["last_hug_sent_at"].is_null());
  EXPECT_TRUE(row["last_hug_note"].is_null());
  // PostgreSQL's JSON form of a time stamp, in UTC.
  const std::regex utc(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d(\.\d{1,6})?\+00:00)");
  // The fraction is optional because PostgreSQL drops trailing zeros and leaves it out for a whole
  // second: both 03:04:05+00:00 and 03:04:05.12+00:00 fit.
  EXPECT_TRUE(std::regex_match(row["updated_at"].get<std::string>(), utc)) << row["updated_at"];

  const nlohmann::json key = {{"p_room_code", room}, {"p_device_id", "result-device"}};
  const RpcReply deleted = client.call("delete_couple_member", key);
  EXPECT_EQ(deleted.status, 200);
  EXPECT_EQ(deleted.body, "true");
  EXPECT_EQ(deleted.contentType, "application/json; charset=utf-8");
  // The same call gave true while the row existed and now gives false, so a repeated delete is no
  // error. The first delete also removed the row this test made.
  EXPECT_EQ(client.call("delete_couple_member", key).body, "false");
}

TEST(GatewayResultTest, TakesTheLastOfRepeatedKeys) {
  DUOVELLA_REQUIRE_GATEWAY_BACKEND(backend);
  RpcClient client(backend.url, backend.key);
  const std::string room = uniqueRoomCode();
  // A JSON object in memory can't hold a key twice, so the text is edited instead. The first name
  // goes in right after the opening brace, then the closing brace is cut off and put back behind
  // the last name. {"a":1} would become {"p_display_name":"first","a":1,"p_display_name":"last"}.
  std::string body = memberBody(room, "repeat-device").dump();
  body.insert(1, R"("p_display_name":"first",)");
  body.pop_back();
  body += R"(,"p_display_name":"last"})";
  // post sends the text as it is, which keeps the repeated keys; call takes a JSON value.
  const RpcReply reply = client.post("sync_couple_member", body);
  ASSERT_EQ(reply.status, 200) << reply.body;
  EXPECT_EQ(reply.json()[0]["display_name"], "last");
}

TEST(RpcErrorTest, MapsDatabaseCodesToPostgrestStatuses) {
  // 23505 gives 409 while its neighbour 23502 gives 400, so the exact state matters there. 22P02,
  // 40001, 54001 and XX000 come from unrelated classes and share 400.
  const std::pair<const char*, int> cases[] = {
      {"P0001", 400}, {"P0002", 500}, {"P0004", 500}, {"42883", 404}, {"42P01", 404}, {"23505", 409},
      {"42501", 401}, {"08006", 503}, {"08001", 503}, {"53300", 503}, {"53100", 503}, {"57014", 500},
      {"22P02", 400}, {"23502", 400}, {"40001", 400}, {"54001", 400}, {"XX000", 400},
  };
  for (const auto& [state, status] : cases) EXPECT_EQ(RpcError::statusForSqlState(state), status) << state;
}

TEST(RpcErrorTest, BodyHasTheFourKeysAndStaysValidJson) {
  RpcError error;
  error.code = "P0001";
  // The byte \xff is not valid UTF-8 and has to be replaced, or parsing the body below would
  // throw. Quotes and the line break must be escaped and come back unchanged.
  error.message = std::string("bad \"name\" \xff\n");
  error.hint = "try again";
  const nlohmann::json body = nlohmann::json::parse(error.body());
  EXPECT_EQ(body["code"], "P0001");
  EXPECT_TRUE(body["details"].is_null());
  EXPECT_EQ(body["hint"], "try again");
  // The bad byte has become U+FFFD, which is EF BF BD in UTF-8; the text around it is kept.
  EXPECT_EQ(body["message"], "bad \"name\" \xEF\xBF\xBD\n");
  // details was never set, yet it counts as a key with a null value. Four also rules out any
  // further key, such as the status.
  EXPECT_EQ(body.size(), 4u);
}

}  // namespace
}  // namespace duovella::testing
