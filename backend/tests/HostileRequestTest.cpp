// Requests meant to break the gateway or reach around the procedures: none may crash it or touch other rows.

#include <gtest/gtest.h>

#include "LocalGateway.h"
#include "RoomTest.h"

namespace duovella::testing {
namespace {

// Sends SQL in values, names and keys, oversized and deeply nested bodies, and direct queries
// under the low-privilege roles, then checks that each is stored as plain text or refused. The
// fixture puts two canary rows into a room of their own and compares them after each test, so
// damage shows even when the answer looked right. The connection tests at the end start their own
// gateways to try lost connections, a port already taken and an unreachable database.
const char* const kInjections[] = {
    "'); delete from public.couple_members; --",
    "\"; drop table public.couple_members; --",
    "x' or '1'='1",
    "$1); select pg_catalog.pg_terminate_backend(pg_catalog.pg_backend_pid()); --",
    "\\'; truncate public.couple_members; --",
};

// Every test keeps a full room of two, `room_`, that nothing may change.
class HostileRequestTest : public RoomTest {
 protected:
  void SetUp() override {
    RoomTest::SetUp();
    // A skip or failure inside RoomTest::SetUp returns only from that function, so this one has to
    // check for itself before using the client.
    if (!started()) return;
    ASSERT_EQ(sync("canary-a").status, 200);
    ASSERT_EQ(sync("canary-b").status, 200);
    // Taken after both members are in, because TearDown compares against exactly this state.
    canaryRows_ = canaryState();
  }

  void TearDown() override {
    // Googletest runs TearDown even after SetUp skipped the test; without an environment there is
    // nothing to compare.
    if (!environment_) return;
    EXPECT_EQ(canaryState(), canaryRows_) << "rows of another room changed";
    // "nobody" is not a member of the room, so the call changes nothing; its status shows that the
    // gateway still answers.
    const RpcReply alive = client_->call("delete_couple_member", {{"p_room_code", room_}, {"p_device_id", "nobody"}});
    EXPECT_EQ(alive.status, 200) << "the gateway stopped answering";
  }

  // Returns the room's whole rows as one text, so a change in any column shows. The fixed order
  // matters, since rows otherwise come in no set order. An emptied room gives an empty text, which
  // differs from the snapshot. The query goes to the database directly and does not depend on the
  // gateway.
  std::string canaryState() {
    return database_->scalar(
        "select coalesce(pg_catalog.json_agg(m order by m.device_id)::text, '') from public.couple_members m where "
        "m.room_code = $1",
        {room_});
  }

  std::string canaryRows_;
};

TEST_F(HostileRequestTest, SqlInEveryParameterIsOnlyData) {
  const std::string room = uniqueRoomCode();
  const nlohmann::json base = memberBody(room, "victim");
  // Every parameter in turn carries every text, while the others keep valid values.
  for (const auto& [key, _] : base.items()) {
    for (const char* injection : kInjections) {
      nlohmann::json body = base;
      body[key] = injection;
      const RpcReply reply = client_->call("sync_couple_member", body);
      // A device id may have at most 64 characters. Only the pg_terminate_backend text, with 76,
      // is over that; the other four are stored as device ids.
      const bool storable = key == "p_display_name" || key == "p_avatar_emoji" ||
                            (key == "p_device_id" && std::string(injection).size() <= 64);
      if (storable) {
        // Text columns store the text as it came.
        ASSERT_EQ(reply.status, 200) << key << ": " << reply.body;
        const nlohmann::json rows = reply.json();
        ASSERT_EQ(rows.size(), 1u);
        // Cutting off the leading "p_" turns the parameter name into the column name:
        // p_display_name becomes display_name.
        EXPECT_EQ(rows[0][key.substr(2)], injection) << key;
        // The id is taken from the returned row because it is the injected text when p_device_id
        // was the target. Removing the row leaves the room empty for the next text.
        ASSERT_EQ(
            client_->call("delete_couple_member", {{"p_room_code", room}, {"p_device_id", rows[0]["device_id"]}}).body,
            "true");
      } else if (key == "p_room_code" || key == "p_device_id") {
        // The procedure itself refuses these two, hence P0001, the state of a raised exception.
        EXPECT_EQ(reply.status, 400) << key;
        EXPECT_EQ(reply.code(), "P0001") << key;
      } else {
        // The remaining parameters are not text, so reading the value as its type fails in the
        // database.
        EXPECT_EQ(reply.status, 400) << key << ": " << reply.body;
        EXPECT_EQ(reply.code(), "22P02") << key << ": " << reply.body;
      }
    }
  }
  for (const char* injection : kInjections) {
    // Makes sure the member exists before each hug; later rounds update the same row and add none.
    ASSERT_EQ(client_->call("sync_couple_member", base).status, 200);
    const RpcReply hug =
        client_->call("send_couple_hug", {{"p_room_code", room}, {"p_device_id", "victim"}, {"p_note", injection}});
    ASSERT_EQ(hug.status, 200) << hug.body;
    EXPECT_EQ(hug.json()[0]["last_hug_note"], injection);
    for (const char* key : {"p_room_code", "p_device_id"}) {
      // The target begins as the real key of a canary row, with the text added to one part. Were
      // that text run as SQL or cut off, the canary row could go, and TearDown would notice.
      nlohmann::json target = {{"p_room_code", room_}, {"p_device_id", "canary-a"}};
      target[key] = std::string(target[key]) + injection;
      const RpcReply deleted = client_->call("delete_couple_member", target);
      EXPECT_TRUE(deleted.body == "false" || deleted.status == 400) << key << ": " << deleted.body;
    }
  }
  // One row is left, the "victim" of the hug loop. More would mean that a stored row was not
  // removed, and none that an injected delete took effect.
  EXPECT_EQ(database_->scalar("select count(*) from public.couple_members where room_code = $1", {room}), "1");
}

TEST_F(HostileRequestTest, SqlInNamesNeverReachesTheDatabase) {
  const char* names[] = {
      "sync_couple_member%22%3B%20drop%20table%20public.couple_members%3B%20--",
      "sync_couple_member()%3B%20delete%20from%20public.couple_members%3B%20--",
      "pg_catalog.pg_sleep",
      "..%2Fsync_couple_member",
      "%00sync_couple_member",
  };
  // The body would be valid for a canary row, so a name resolved loosely to a real function could
  // do harm. A dot doesn't select another schema, and an encoded slash or NUL doesn't lead to the
  // plain name.
  for (const char* name : names) {
    const RpcReply reply = client_->send("POST", std::string("/rest/v1/rpc/") + name,
                                         memberBody(room_, "canary-a").dump(), {{"apikey", environment_->key}});
    EXPECT_EQ(reply.status, 404) << name << ": " << reply.body;
  }
  // The quote and bracket would end a quoted argument name if the key were pasted into a
  // statement. The key matches no parameter, so it comes back only as text in the 404 message.
  const std::string evilKey = "p_room_code\" text); delete from public.couple_members; --";
  nlohmann::json body = {{"p_room_code", room_}, {"p_device_id", "canary-a"}};
  body[evilKey] = "x";
  const RpcReply reply = client_->call("delete_couple_member", body);
  EXPECT_EQ(reply.status, 404);
  EXPECT_EQ(reply.code(), "PGRST202");
  EXPECT_NE(reply.message().find(evilKey), std::string::npos) << reply.message();
}

TEST_F(HostileRequestTest, OversizedBodiesAreRefused) {
  // The padding alone is 2 MiB, so the body is too large whatever surrounds it.
  const std::string huge = R"({"p_room_code":"AB12","p_device_id":")" + std::string(2 * 1024 * 1024, 'x') + R"("})";
  const RpcReply sized = client_->post("delete_couple_member", huge);
  EXPECT_EQ(sized.status, 413);

  // Without a length the limit still holds.
  RpcClient chunkedClient(environment_->url, environment_->key);
  std::size_t sent = 0;
  // This overload takes no length, so the HTTP library sends the body in chunks and calls the
  // function again until done(). With 64 KiB a call, the body takes 32 full pieces and a short
  // last one.
  auto chunked = chunkedClient.http().Post(
      "/rest/v1/rpc/delete_couple_member", {{"apikey", environment_->key}},
      [&](std::size_t, httplib::DataSink& sink) {
        if (sent >= huge.size()) {
          sink.done();
          return true;
        }
        const std::size_t length = std::min<std::size_t>(64 * 1024, huge.size() - sent);
        sink.write(huge.data() + sent, length);
        sent += length;
        return true;
      },
      "application/json");
  // The gateway may answer and close while the client is still sending; then there is no answer to read.
  if (chunked) {
    EXPECT_EQ(chunked->status, 413);
  }

  // A small compressed body is fine; one that inflates past the limit is not.
  RpcClient compressing(environment_->url, environment_->key);
  compressing.http().set_compress(true);
  // Shows that compressed bodies are accepted at all, so the refusal below is due to size.
  const RpcReply small = compressing.call("delete_couple_member", {{"p_room_code", room_}, {"p_device_id", "nobody"}});
  EXPECT_EQ(small.status, 200) << small.body;
  EXPECT_EQ(small.body, "false");
  // 64 MiB of one repeated character shrink to a tiny fraction of that, so the limit has to apply
  // to the inflated size, not to the bytes received.
  const RpcReply bomb = compressing.post("delete_couple_member", R"({"p_room_code":"AB12","p_device_id":")" +
                                                                     std::string(64 * 1024 * 1024, '0') + R"("})");
  EXPECT_EQ(bomb.status, 413);
}

TEST_F(HostileRequestTest, OddRequestsGetErrorsNotCrashes) {
  RpcClient raw(environment_->url, environment_->key);
  const std::string longPath = "/rest/v1/rpc/" + std::string(20000, 'a');
  // Any error status will do here, since it doesn't matter which layer refuses an overlong path
  // first.
  EXPECT_GE(raw.send("POST", longPath, "{}", {{"apikey", environment_->key}}).status, 400);
  const std::string longHeader(20000, 'h');
  EXPECT_GE(raw.send("POST", "/rest/v1/rpc/delete_couple_member", "{}",
                     {{"apikey", environment_->key}, {"x-long", longHeader}})
                .status,
            400);
  EXPECT_GE(raw.send("POST", "/rest/v1/rpc/delete_couple_member", "{}", {{"apikey", longHeader}}).status, 400);
  // Wide objects and long keys are matched, not crashed on.
  nlohmann::json wide = nlohmann::json::object();
  for (int i = 0; i < 20000; ++i) wide["k" + std::to_string(i)] = i;
  // These bodies are valid JSON, so the answer is the 404 of an unmatched function and not a 400.
  EXPECT_EQ(raw.call("delete_couple_member", wide).status, 404);
  EXPECT_EQ(raw.call("delete_couple_member", {{std::string(100000, 'k'), 1}}).status, 404);
  // Nesting within the limit reaches the procedure as text.
  const std::string nested = std::string(100, '[') + std::string(100, ']');
  const RpcReply note = raw.post("delete_couple_member", R"({"p_room_code":)" + nested + R"(,"p_device_id":"d"})");
  EXPECT_EQ(note.status, 400);
  // P0001 comes from the procedure, so the body passed screening; a refusal there would have been
  // PGRST102. The nested arrays were handed over as the room code's text and refused as a room
  // code.
  EXPECT_EQ(note.code(), "P0001");
}

TEST_F(HostileRequestTest, TheProceduresAreTheOnlyWayIn) {
  // Helper functions and catalogue functions are not callable as anon.
  const RpcReply helper =
      client_->call("couple_check_member_key", {{"p_room_code", room_}, {"p_device_id", "canary-a"}});
  // The database refuses the call with 42501, insufficient privilege, which the gateway maps to
  // 401.
  EXPECT_EQ(helper.status, 401) << helper.body;
  EXPECT_EQ(helper.code(), "42501");
  // The gateway's own login role cannot read the table, and anon cannot either.
  TestDatabase gatewayRole(environment_->gatewayDatabaseUrl);
  ASSERT_TRUE(gatewayRole.ok());
  EXPECT_EQ(gatewayRole.failureState("select * from public.couple_members"), "42501");
  // The login role must not be able to take on the superuser role, or the refusal above would mean
  // little.
  EXPECT_EQ(gatewayRole.failureState("set role postgres"), "42501");
  for (const char* role : {"anon", "authenticated"}) {
    // The role is set only for this transaction, so the superuser connection can be used again for
    // the next role.
    EXPECT_EQ(database_->failureState(std::string("begin; set local role ") + role +
                                      "; select * from public.couple_members; commit"),
              "42501")
        << role;
    // The failed select leaves the transaction open and aborted. Without the rollback, the next
    // script would fail with 25P02 in place of the expected 42501.
    database_->exec("rollback");
    EXPECT_EQ(database_->failureState(std::string("begin; set local role ") + role +
                                      "; delete from public.couple_members; commit"),
              "42501")
        << role;
    database_->exec("rollback");
  }
}

TEST(GatewayConnectionTest, ReconnectsAfterTheDatabaseDropsItsConnections) {
  DUOVELLA_REQUIRE_GATEWAY_BACKEND(backend);
  // The unique name marks this gateway's connections, so that the terminate call below can't hit
  // those of another gateway or test.
  const std::string application = "gateway_reconnect_" + uniqueRoomCode();
  LocalGateway gateway(
      testGatewaySettings("test-key", backend.gatewayDatabaseUrl + " application_name=" + application, 3, 4));
  ASSERT_GT(gateway.port(), 0);
  RpcClient client(gateway.url(), "test-key");
  const nlohmann::json probe = {{"p_room_code", "AB12"}, {"p_device_id", "nobody"}};
  // Calls made now open the database connections that are dropped next; without any, the count
  // below would be zero.
  for (int i = 0; i < 6; ++i) ASSERT_EQ(client.call("delete_couple_member", probe).status, 200);

  TestDatabase admin(backend.databaseUrl);
  ASSERT_TRUE(admin.ok());
  EXPECT_NE(admin.scalar("select count(pg_catalog.pg_terminate_backend(pid)) from pg_catalog.pg_stat_activity "
                         "where application_name = $1",
                         {application}),
            "0");
  // Bounded: the killed backends leave within moments; the loop only polls the server's own view.
  for (int i = 0;
       i < 100000 && admin.scalar("select count(*) from pg_catalog.pg_stat_activity where application_name = $1",
                                  {application}) != "0";
       ++i) {
  }
  // Every call has to succeed, the first one included, so a dead connection must be replaced
  // without the client seeing an error.
  for (int i = 0; i < 6; ++i) {
    const RpcReply reply = client.call("delete_couple_member", probe);
    EXPECT_EQ(reply.status, 200) << reply.body;
  }
}

TEST(GatewayConnectionTest, APortInUseIsNotShared) {
  // The database can't be reached, which shows that taking a port doesn't depend on it.
  GatewaySettings settings =
      testGatewaySettings("test-key", "host=/nonexistent-duovella-socket-dir port=1 dbname=none");
  LocalGateway first(settings);
  ASSERT_GT(first.port(), 0);
  settings.port = first.port();
  RoomGateway second(settings);
  // The first gateway still listens, so the second must fail. If both sockets had SO_REUSEPORT
  // set, Linux could let them share the port and split the clients between them.
  EXPECT_EQ(second.bind(), -1);
}

TEST(GatewayConnectionTest, AnswersServiceUnavailableWithoutADatabase) {
  LocalGateway gateway(testGatewaySettings(
      "test-key", "host=/nonexistent-duovella-socket-dir port=1 dbname=none user=none connect_timeout=1", 1, 2));
  ASSERT_GT(gateway.port(), 0);
  RpcClient client(gateway.url(), "test-key");
  const RpcReply reply = client.call("delete_couple_member", {{"p_room_code", "AB12"}, {"p_device_id", "d"}});
  EXPECT_EQ(reply.status, 503);
  EXPECT_EQ(reply.code(), "PGRST000");
  EXPECT_EQ(reply.message(), "Could not connect to the database");
  // The details say what failed, not where the database's files are.
  for (const char* internal : {"/nonexistent-duovella-socket-dir", ".s.PGSQL", "socket"}) {
    EXPECT_EQ(reply.body.find(internal), std::string::npos) << reply.body;
  }
  // With a known catalogue this incomplete call would be a 404. Without a database the functions
  // can't be looked up, so the answer stays 503 and doesn't claim that the function is absent.
  EXPECT_EQ(client.call("delete_couple_member", {{"p_room_code", "AB12"}}).status, 503);
}

}  // namespace
}  // namespace duovella::testing
