// How the gateway matches and calls functions it finds in the catalogue, on a gateway the test starts.

#include <gtest/gtest.h>

#include <atomic>
#include <barrier>
#include <thread>

#include "BackendEnvironment.h"
#include "LocalGateway.h"
#include "RoomFixtures.h"
#include "RpcClient.h"
#include "TestDatabase.h"

namespace duovella::testing {
namespace {

// Functions only these tests call; created under a lock because test processes run side by side.
constexpr const char* kTestFunctions = R"SQL(
begin;
select pg_catalog.pg_advisory_xact_lock(720915);
create or replace function public.gateway_test_raise(p_state text) returns void
language plpgsql as $$ begin raise exception using errcode = p_state, message = 'raised ' || p_state,
  detail = 'the detail', hint = 'the hint'; end $$;
create or replace function public.gateway_test_defaults(p_first text, p_second text default 'two', p_third text default 'three')
returns text language sql as $$ select p_first || '/' || p_second || '/' || p_third $$;
create or replace function public.gateway_test_nothing() returns setof public.couple_members
language sql security definer set search_path = '' as $$ select * from public.couple_members where false $$;
create or replace function public.gateway_test_wait(p_token text) returns text
language sql as $$ select p_token $$;
revoke all on function public.gateway_test_raise(text) from public;
grant execute on function public.gateway_test_raise(text) to anon;
grant execute on function public.gateway_test_defaults(text, text, text) to anon;
grant execute on function public.gateway_test_nothing() to anon;
grant execute on function public.gateway_test_wait(text) to anon;
commit;
)SQL";

// Calls small SQL functions over HTTP and checks how arguments, errors, empty sets and many
// parallel callers come back. SetUp works in a fixed order: it installs the functions through an
// admin connection, starts the gateways, then builds the client. One gateway works over a single
// database connection, so a connection left broken or mixed up by one call shows in the next. The
// other has more connections and threads and serves only the burst test.
class GatewayFunctionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    environment_ = BackendEnvironment::fromEnvironment();
    // The macro returns from SetUp before environment_ is dereferenced. Googletest then leaves out
    // the test body, so the tests can use gateway_ and client_ without null checks.
    DUOVELLA_SKIP_WITHOUT_GATEWAY_BACKEND(environment_)
    TestDatabase admin(environment_->databaseUrl);
    ASSERT_TRUE(admin.ok());
    // The script is one transaction, and its advisory lock is held until the commit. Without it,
    // two processes replacing the same function at the same moment could make one of them fail.
    ASSERT_TRUE(admin.runScript(kTestFunctions)) << admin.lastError();
    // A gateway started after the functions exist sees them at once.
    GatewaySettings settings = testGatewaySettings("functions-test-key", environment_->gatewayDatabaseUrl, 1, 8);
    gateway_ = std::make_unique<LocalGateway>(settings);
    ASSERT_GT(gateway_->port(), 0);
    client_ = std::make_unique<RpcClient>(gateway_->url(), "functions-test-key");
    // The burst test makes 96 calls at once, which fits within these 128 threads. They share four
    // database connections, while key and database stay as for the first gateway.
    settings.poolSize = 4;
    settings.threads = 128;
    burstGateway_ = std::make_unique<LocalGateway>(settings);
    ASSERT_GT(burstGateway_->port(), 0);
  }

  std::optional<BackendEnvironment> environment_;
  std::unique_ptr<LocalGateway> gateway_;
  std::unique_ptr<LocalGateway> burstGateway_;
  // Talks to gateway_ only; tests that need parallel callers build their own clients. As the last
  // member it is destroyed first, while both gateways still exist.
  std::unique_ptr<RpcClient> client_;
};

// gateway_test_raise raises whatever state it is given, with known message, detail and hint. P0001
// must give 400 with "raised P0001", while 53200 must give 503 with none of the raised texts.
TEST_F(GatewayFunctionsTest, DatabaseErrorsMapToStatusesAndKeepTheirTextsUnlessTheyAreTheServersOwn) {
  struct Case {
    const char* state;
    int status;
    // Out of disk or memory, system, configuration-file and internal errors: their texts name files and memory.
    bool serversOwn = false;
    // Null means that some non-empty message is enough; a value must match exactly.
    const char* fixedMessage = nullptr;
  };
  // The first two characters of a state don't settle the status: 23505 gives 409 but 23514 gives
  // 400, and P0001 gives 400 but P0003 gives 500.
  const Case cases[] = {
      {"P0001", 400},       {"P0003", 500},       {"23505", 409},
      {"42501", 401},       {"42883", 404},       {"42P01", 404},
      {"53300", 503},       {"08006", 503},       {"57014", 500},
      {"22023", 400},       {"23514", 400},       {"53100", 503, true, "The database is out of disk space"},
      {"53200", 503, true}, {"58030", 400, true}, {"58P01", 400, true},
      {"F0000", 400, true}, {"XX000", 400, true}, {"XX001", 400, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    const RpcReply reply = client_->call("gateway_test_raise", {{"p_state", c.state}});
    EXPECT_EQ(reply.status, c.status);
    const nlohmann::json body = reply.json();
    // The state itself is passed on in both groups; only the texts are withheld for the server's
    // own errors.
    EXPECT_EQ(body["code"], c.state);
    if (!c.serversOwn) {
      EXPECT_EQ(body["message"], std::string("raised ") + c.state);
      EXPECT_EQ(body["details"], "the detail");
      EXPECT_EQ(body["hint"], "the hint");
      continue;
    }
    // This must stop the test, because get<std::string>() below throws when the value is not a
    // string.
    ASSERT_TRUE(body["message"].is_string()) << reply.body;
    EXPECT_FALSE(body["message"].get<std::string>().empty());
    if (c.fixedMessage) {
      EXPECT_EQ(body["message"], c.fixedMessage);
    }
    // Searching the whole raw body finds the raised message in whichever field it might turn up.
    EXPECT_EQ(reply.body.find("raised"), std::string::npos) << reply.body;
    EXPECT_TRUE(body["details"].is_null()) << reply.body;
    EXPECT_TRUE(body["hint"].is_null()) << reply.body;
  }
  // A failed call leaves the connection usable (the pool has only one).
  EXPECT_EQ(client_->call("gateway_test_defaults", {{"p_first", "one"}}).body, "\"one/two/three\"");
}

TEST_F(GatewayFunctionsTest, ArgumentsWithDefaultsMayBeLeftOut) {
  EXPECT_EQ(client_->call("gateway_test_defaults", {{"p_first", "a"}}).body, "\"a/two/three\"");
  // Leaving out the middle argument works only if arguments are passed by name. By position, "c"
  // would land in p_second and give "a/c/three".
  EXPECT_EQ(client_->call("gateway_test_defaults", {{"p_first", "a"}, {"p_third", "c"}}).body, "\"a/two/c\"");
  EXPECT_EQ(client_->call("gateway_test_defaults", {{"p_first", "a"}, {"p_second", "b"}, {"p_third", "c"}}).body,
            "\"a/b/c\"");
  // p_first has no default, so a call without it matches no signature. The message lists the names
  // that were sent, not the ones that are lacking.
  const RpcReply missing = client_->call("gateway_test_defaults", {{"p_second", "b"}});
  EXPECT_EQ(missing.status, 404);
  EXPECT_EQ(missing.message(),
            "Could not find the function public.gateway_test_defaults(p_second) in the schema cache");
}

TEST_F(GatewayFunctionsTest, EmptySetIsAnEmptyArray) {
  const RpcReply reply = client_->call("gateway_test_nothing", nlohmann::json::object());
  EXPECT_EQ(reply.status, 200);
  // PostgreSQL's json_agg gives null over no rows, so an empty set needs its own handling to come
  // out as "[]".
  EXPECT_EQ(reply.body, "[]");
}

// Eight threads make 25 calls each, 200 in all, through a pool of one connection.
TEST_F(GatewayFunctionsTest, ManyClientsShareOneConnection) {
  constexpr int kClients = 8;
  constexpr int kCalls = 25;
  std::atomic<int> right{0};
  std::vector<std::thread> threads;
  for (int c = 0; c < kClients; ++c) {
    threads.emplace_back([&, c] {
      RpcClient client(gateway_->url(), "functions-test-key");
      for (int i = 0; i < kCalls; ++i) {
        // Each token, such as "3-17", occurs once, so an answer delivered to the wrong caller
        // fails the comparison and is not counted.
        const std::string token = std::to_string(c) + "-" + std::to_string(i);
        const RpcReply reply = client.call("gateway_test_wait", {{"p_token", token}});
        if (reply.status == 200 && reply.body == "\"" + token + "\"") ++right;
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(right, kClients * kCalls);
}

TEST_F(GatewayFunctionsTest, ABurstOfNewConnectionsIsServed) {
  // Phones open several connections at once; none may be turned away while the gateway accepts the others.
  constexpr int kConnections = 96;
  for (int round = 0; round < 3; ++round) {
    // The count must equal the number of threads started below; with fewer arrivals they would all
    // wait forever.
    std::barrier start(kConnections);
    std::atomic<int> served{0};
    std::vector<std::thread> threads;
    for (int c = 0; c < kConnections; ++c) {
      threads.emplace_back([&] {
        // Clients are built anew in each round, so rounds two and three bring new connections
        // instead of reusing old ones.
        RpcClient client(burstGateway_->url(), "functions-test-key");
        start.arrive_and_wait();
        if (client.call("gateway_test_wait", {{"p_token", "x"}}).status == 200) ++served;
      });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(served, kConnections) << "round " << round;
  }
}

}  // namespace
}  // namespace duovella::testing
