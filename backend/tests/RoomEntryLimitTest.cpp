// Room entries (syncs into a room the device has no row in) per client address and minute: a sweep of room codes is
// stopped, phones pairing are not, and the gateway counts the address its socket sees.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <random>
#include <set>

#include "BackendEnvironment.h"
#include "LocalGateway.h"
#include "RoomFixtures.h"
#include "RpcClient.h"
#include "TestDatabase.h"

namespace duovella::testing {
namespace {

constexpr int kEntriesPerMinute = 30;
constexpr const char* kTooFast = "配对尝试太频繁，请一分钟后再试";

int randomUpTo(int top) {
  thread_local std::mt19937 generator{std::random_device{}()};
  return std::uniform_int_distribution<int>(1, top)(generator);
}

// An IPv4 /24 and an IPv6 /48 of this test alone, so that parallel tests never share a count.
std::string privateNet4() { return "10." + std::to_string(randomUpTo(254)) + "." + std::to_string(randomUpTo(254)); }
std::string privateNet6() {
  char text[32];
  std::snprintf(text, sizeof(text), "fd00:%x:%x", randomUpTo(0xffff), randomUpTo(0xffff));
  return text;
}

// A loopback address of this test alone to connect from, so that parallel tests never share a count.
std::string loopbackPeer() {
  return "127." + std::to_string(randomUpTo(250)) + "." + std::to_string(randomUpTo(250)) + "." +
         std::to_string(randomUpTo(250) + 1);
}

// A PostgreSQL text array of `items`.
std::string arrayOf(const std::set<std::string>& items) {
  std::string text = "{";
  for (const std::string& item : items) text += (text.size() > 1 ? ",\"" : "\"") + item + "\"";
  return text + "}";
}

// Calls as PostgREST makes them, as role anon with the request's headers set, all inside one transaction: every
// call of a test shares one now(), so its minute cannot turn half-way. The transaction commits (a rolled-back one
// would undo the stale-row cleanups its syncs did for other tests) after removing the test's rooms and counts.
class RoomEntryLimitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    environment_ = BackendEnvironment::fromEnvironment();
    DUOVELLA_SKIP_WITHOUT_GATEWAY_BACKEND(environment_)
    database_ = std::make_unique<TestDatabase>(environment_->databaseUrl);
    ASSERT_TRUE(database_->ok());
    database_->exec("begin");
    // In the order the syncs take them, so that a setup script run beside this long transaction cannot deadlock it.
    database_->exec("lock table public.couple_members, public.couple_room_entries in row exclusive mode");
    database_->exec("set local role anon");
  }
  void TearDown() override {
    if (!database_) return;
    database_->exec("reset role");
    database_->exec("delete from public.couple_members where room_code = any($1::text[])", {arrayOf(rooms_)});
    database_->exec("delete from public.couple_room_entries where client_key = any($1::text[])", {arrayOf(keys_)});
    database_->exec("commit");
  }

  // The calls that follow come through a proxy that passes this x-forwarded-for (none: no such header).
  void from(const std::optional<std::string>& forwarded) {
    nlohmann::json headers = {{"accept", "application/json"}, {"content-type", "application/json"}};
    if (forwarded) headers["x-forwarded-for"] = *forwarded;
    database_->exec("select pg_catalog.set_config('request.headers', $1, true)", {headers.dump()});
    const std::string key = asOwner("select public.couple_client_key()");
    if (!key.empty()) keys_.insert(key);
  }

  // A sync of `device` into `room`: "" when it went through, else the refusal's message.
  std::string enter(const std::string& room, const std::string& device) {
    rooms_.insert(room);
    database_->exec("savepoint call");
    const std::string message = database_->attempt(
        "select count(*) from public.sync_couple_member($1, $2, '小美', 'bunny|77', 42, 48.5, 7.25, 1.5, 4.25, 1.5, "
        "80, false, 72, 60, 4321, 8000)",
        {room, device});
    database_->exec(message.empty() ? "release savepoint call" : "rollback to savepoint call");
    return message;
  }
  void leave(const std::string& room, const std::string& device) {
    database_->exec("select public.delete_couple_member($1, $2)", {room, device});
  }

  // How many new rooms the current address may still enter this minute (stops looking after `cap`).
  int entriesLeft(int cap = kEntriesPerMinute + 10) {
    const std::string device = appDeviceId();
    for (int entered = 0; entered < cap; ++entered) {
      const std::string message = enter(uniqueRoomCode(), device);
      if (!message.empty()) {
        EXPECT_EQ(message, kTooFast);
        return entered;
      }
    }
    return cap;
  }

  std::string asOwner(const std::string& sql, const std::vector<std::string>& parameters = {}) {
    database_->exec("reset role");
    const std::string value = database_->scalar(sql, parameters);
    database_->exec("set local role anon");
    return value;
  }

  std::optional<BackendEnvironment> environment_;
  std::unique_ptr<TestDatabase> database_;
  std::set<std::string> rooms_;
  std::set<std::string> keys_;
};

TEST_F(RoomEntryLimitTest, ASweepFromOneAddressIsStoppedAtTheLimit) {
  const std::string address = privateNet4() + ".7";
  from(privateNet4() + ".8");
  const std::string waiting = uniqueRoomCode();
  ASSERT_EQ(enter(waiting, appDeviceId()), "");

  from(address);
  std::vector<std::string> rooms;
  for (int i = 0; i < kEntriesPerMinute; ++i) {
    rooms.push_back(uniqueRoomCode());
    ASSERT_EQ(enter(rooms.back(), "sweeper"), "") << "entry " << i;
  }
  const std::string refused = uniqueRoomCode();
  EXPECT_EQ(enter(refused, "sweeper"), kTooFast);
  // Joining someone's waiting room is an entry too, and the refusal tells nothing of the room.
  EXPECT_EQ(enter(waiting, "sweeper"), kTooFast);
  EXPECT_EQ(enter(waiting, "another-device"), kTooFast);
  EXPECT_EQ(asOwner("select count(*) from public.couple_members where room_code = $1", {refused}), "0");
  EXPECT_EQ(asOwner("select count(*) from public.couple_members where room_code = $1", {waiting}), "1");
  // Rooms it is in still sync, and so do other addresses.
  EXPECT_EQ(enter(rooms.front(), "sweeper"), "");
  from(privateNet4() + ".9");
  EXPECT_EQ(enter(uniqueRoomCode(), "sweeper"), "");
  // A session that runs SQL itself comes through no proxy and is not counted.
  database_->exec("select pg_catalog.set_config('request.headers', '', true)");
  EXPECT_EQ(entriesLeft(), kEntriesPerMinute + 10);
}

TEST_F(RoomEntryLimitTest, TwoPhonesOnOneNetworkPairWithCodeChangesTyposAndPolls) {
  // Both phones, and a second couple, behind one home address, all in one minute.
  from(privateNet4() + ".20");
  int entries = 0;
  const std::string a = appDeviceId(), b = appDeviceId();
  std::string codeA = uniqueRoomCode(), codeB = uniqueRoomCode();
  ASSERT_EQ(enter(codeA, a), "");
  ASSERT_EQ(enter(codeB, b), "");
  entries += 2;
  // The gate registers again at each showing; a phone already in its room is not a new entry.
  for (int shown = 0; shown < 3; ++shown) ASSERT_EQ(enter(codeA, a), "");
  // Each taps "换一个" a few times: the old row goes, the new code is entered.
  for (int tap = 0; tap < 4; ++tap) {
    for (auto [device, code] : {std::pair{&a, &codeA}, std::pair{&b, &codeB}}) {
      leave(*code, *device);
      *code = uniqueRoomCode();
      ASSERT_EQ(enter(*code, *device), "") << "tap " << tap;
      ++entries;
    }
  }
  // B mistypes A's code once, then joins; its old waiting room is left each time.
  leave(codeB, b);
  const std::string typo = uniqueRoomCode();
  ASSERT_EQ(enter(typo, b), "");
  leave(typo, b);
  ASSERT_EQ(enter(codeA, b), "");
  entries += 2;
  // A minute of polls: every 5 s while waiting, every 8 s once connected.
  for (int poll = 0; poll < 12; ++poll) ASSERT_EQ(enter(codeA, a), "") << "poll " << poll;
  for (int poll = 0; poll < 8; ++poll) ASSERT_EQ(enter(codeA, b), "") << "poll " << poll;
  EXPECT_EQ(asOwner("select count(*) from public.couple_members where room_code = $1", {codeA}), "2");

  const std::string c = appDeviceId(), d = appDeviceId();
  const std::string codeC = uniqueRoomCode();
  ASSERT_EQ(enter(codeC, c), "");
  ASSERT_EQ(enter(uniqueRoomCode(), d), "");
  ASSERT_EQ(enter(codeC, d), "");
  entries += 3;
  for (int poll = 0; poll < 8; ++poll) ASSERT_EQ(enter(codeC, c), "");

  // Only the entries counted: the rest of the minute's allowance is still there.
  EXPECT_EQ(entriesLeft(), kEntriesPerMinute - entries);
}

TEST_F(RoomEntryLimitTest, AnEarlierMinuteNoLongerCounts) {
  const std::string address = privateNet4() + ".30";
  asOwner(
      "insert into public.couple_room_entries (client_key, minute, entries) "
      "values ($1, pg_catalog.date_trunc('minute', pg_catalog.now(), 'UTC') - interval '1 minute', $2)",
      {address, std::to_string(kEntriesPerMinute)});
  from(address);
  EXPECT_EQ(entriesLeft(), kEntriesPerMinute);
}

struct AddressCase {
  const char* label;
  // %4 stands for this test's IPv4 /24, %6 for its IPv6 /48.
  std::optional<std::string> first;
  std::optional<std::string> second;
  bool counted = false;  // whether the second address shares the first's count
};

void PrintTo(const AddressCase& c, std::ostream* out) { *out << c.label; }

class ClientAddressTest : public RoomEntryLimitTest, public ::testing::WithParamInterface<AddressCase> {
 protected:
  std::optional<std::string> expand(std::optional<std::string> text) {
    if (!text) return text;
    for (const auto& [token, value] : {std::pair{"%4", net4_}, std::pair{"%6", net6_}}) {
      for (std::size_t at; (at = text->find(token)) != std::string::npos;) text->replace(at, 2, value);
    }
    return text;
  }
  std::string net4_ = privateNet4();
  std::string net6_ = privateNet6();
};

TEST_P(ClientAddressTest, AddressesOfOneClientShareOneCount) {
  from(expand(GetParam().first));
  ASSERT_EQ(entriesLeft(), kEntriesPerMinute);
  from(expand(GetParam().second));
  EXPECT_EQ(entriesLeft(), GetParam().counted ? 0 : kEntriesPerMinute);
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, ClientAddressTest,
    ::testing::Values(AddressCase{"same_ipv4", "%4.1", "%4.1", true},
                      AddressCase{"neighbouring_ipv4", "%4.1", "%4.2", false},
                      AddressCase{"entries_the_client_put_first", "198.51.100.1, %4.1", "%4.2,%4.1", true},
                      AddressCase{"ipv4_mapped_in_ipv6", "::ffff:%4.1", "%4.1", true},
                      AddressCase{"ipv6_in_one_48", "%6:1::1", "%6:ffff:abcd::2", true},
                      AddressCase{"ipv6_in_another_48", "%6:1::1", "fd00::1", false},
                      AddressCase{"no_address_and_an_unreadable_one", std::nullopt, "not an address", true}),
    [](const auto& info) { return std::string(info.param.label); });

// One request over a new connection from `source`, an address of the loopback network; the whole answer.
std::string sendFrom(const std::string& source, int port, const std::string& request) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return "";
  sockaddr_in local{};
  local.sin_family = AF_INET;
  inet_pton(AF_INET, source.c_str(), &local.sin_addr);
  sockaddr_in remote{};
  remote.sin_family = AF_INET;
  remote.sin_port = htons(static_cast<std::uint16_t>(port));
  remote.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  std::string answer;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof(local)) == 0 &&
      ::connect(fd, reinterpret_cast<sockaddr*>(&remote), sizeof(remote)) == 0 &&
      ::send(fd, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size())) {
    char chunk[4096];
    for (ssize_t got; (got = ::recv(fd, chunk, sizeof(chunk), 0)) > 0;)
      answer.append(chunk, static_cast<std::size_t>(got));
  }
  ::close(fd);
  return answer;
}

class GatewayClientAddressTest : public ::testing::Test {
 protected:
  void SetUp() override {
    environment_ = BackendEnvironment::fromEnvironment();
    DUOVELLA_SKIP_WITHOUT_GATEWAY_BACKEND(environment_)
    database_ = std::make_unique<TestDatabase>(environment_->databaseUrl);
    ASSERT_TRUE(database_->ok());
    gateway_ =
        std::make_unique<LocalGateway>(testGatewaySettings("peer-test-key", environment_->gatewayDatabaseUrl, 1, 2));
    ASSERT_GT(gateway_->port(), 0);
  }

  // A sync through the gateway from `peer`, claiming other addresses in forwarded-for headers.
  std::string syncFrom(const std::string& peer, const std::string& room, const std::string& device) {
    const std::string body = memberBody(room, device).dump();
    return sendFrom(peer, gateway_->port(),
                    "POST /rest/v1/rpc/sync_couple_member HTTP/1.1\r\nHost: 127.0.0.1\r\napikey: peer-test-key\r\n"
                    "X-Forwarded-For: 203.0.113.9\r\nx-forwarded-for: 198.51.100.4, 192.0.2.1\r\n"
                    "Content-Type: application/json\r\nConnection: close\r\nContent-Length: " +
                        std::to_string(body.size()) + "\r\n\r\n" + body);
  }

  std::string countedFor(const std::string& key) {
    return database_->scalar("select coalesce(sum(entries), 0) from public.couple_room_entries where client_key = $1",
                             {key});
  }

  std::optional<BackendEnvironment> environment_;
  std::unique_ptr<TestDatabase> database_;
  std::unique_ptr<LocalGateway> gateway_;
};

TEST_F(GatewayClientAddressTest, CountsTheSocketPeerAndIgnoresForwardedForFromTheClient) {
  const std::string peer = loopbackPeer();
  const std::string answer = syncFrom(peer, uniqueRoomCode(), appDeviceId());
  ASSERT_EQ(answer.rfind("HTTP/1.1 200", 0), 0u) << answer;
  EXPECT_EQ(countedFor(peer), "1");
  for (const char* claimed : {"203.0.113.9", "198.51.100.4", "192.0.2.1"})
    EXPECT_EQ(countedFor(claimed), "0") << claimed;
}

TEST_F(GatewayClientAddressTest, AnAddressPastItsLimitIsRefusedButKeepsPolling) {
  const std::string peer = loopbackPeer();
  const std::string room = uniqueRoomCode();
  const std::string device = appDeviceId();
  ASSERT_EQ(syncFrom(peer, room, device).rfind("HTTP/1.1 200", 0), 0u);
  // This minute and the next are used up, so a minute turning before the call changes nothing.
  database_->exec(
      "insert into public.couple_room_entries (client_key, minute, entries) "
      "select $1, pg_catalog.date_trunc('minute', pg_catalog.now(), 'UTC') + m * interval '1 minute', $2 "
      "from (values (0), (1)) as next(m) "
      "on conflict (client_key, minute) do update set entries = excluded.entries",
      {peer, std::to_string(kEntriesPerMinute)});

  const std::string refused = syncFrom(peer, uniqueRoomCode(), device);
  EXPECT_EQ(refused.rfind("HTTP/1.1 400", 0), 0u) << refused;
  const nlohmann::json body = nlohmann::json::parse(refused.substr(refused.find("\r\n\r\n") + 4), nullptr, false);
  EXPECT_EQ(body.value("code", ""), "P0001") << refused;
  EXPECT_EQ(body.value("message", ""), kTooFast) << refused;
  EXPECT_EQ(syncFrom(peer, room, device).rfind("HTTP/1.1 200", 0), 0u);
}

}  // namespace
}  // namespace duovella::testing
