// Idle, stalled and slow connections: each is closed by its time limit and none of them delays anyone else.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "BackendEnvironment.h"
#include "GatewaySettings.h"
#include "LocalGateway.h"
#include "RoomFixtures.h"
#include "RpcClient.h"
#include "TestDatabase.h"

namespace duovella::testing {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// A plain loopback connection, for clients that behave badly on purpose.
class RawConnection {
 public:
  explicit RawConnection(int port) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd_ >= 0 && ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
      ::close(fd_);
      fd_ = -1;
    }
  }
  ~RawConnection() {
    if (fd_ >= 0) ::close(fd_);
  }
  RawConnection(RawConnection&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  RawConnection& operator=(RawConnection&&) = delete;
  RawConnection(const RawConnection&) = delete;

  bool ok() const { return fd_ >= 0; }
  int fd() const { return fd_; }

  bool send(std::string_view data) {
    return fd_ >= 0 && ::send(fd_, data.data(), data.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(data.size());
  }

  // One whole answer (head and Content-Length body); empty when the connection ends or `limit` passes first.
  std::string answer(Clock::duration limit = 5s) {
    const auto deadline = Clock::now() + limit;
    std::string data;
    while (Clock::now() < deadline) {
      const std::size_t headEnd = data.find("\r\n\r\n");
      if (headEnd != std::string::npos) {
        const std::size_t lengthAt = data.find("Content-Length: ");
        const std::size_t length = lengthAt < headEnd ? std::stoul(data.substr(lengthAt + 16)) : 0;
        if (data.size() >= headEnd + 4 + length) return data;
      }
      char chunk[4096];
      if (!readable(deadline - Clock::now())) break;
      const ssize_t got = ::recv(fd_, chunk, sizeof(chunk), 0);
      if (got <= 0) break;
      data.append(chunk, static_cast<std::size_t>(got));
    }
    return "";
  }

  // Whether the gateway has closed it (waiting up to `wait` for that); what it sent stays to be read.
  bool closedByPeer(Clock::duration wait = 0s) {
    if (!readable(wait)) return false;
    char byte;
    const ssize_t got = ::recv(fd_, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    return got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
  }

 private:
  bool readable(Clock::duration wait) {
    pollfd entry{fd_, POLLIN, 0};
    const int ms = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(wait).count());
    return ::poll(&entry, 1, std::max(ms, 0)) > 0;
  }

  int fd_ = -1;
};

std::string rpcRequest(const std::string& key, const std::string& function, const std::string& body) {
  return "POST /rest/v1/rpc/" + function + " HTTP/1.1\r\nHost: 127.0.0.1\r\napikey: " + key +
         "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

// Waits until every connection has been closed by the gateway or `deadline` passes; how many are still open.
std::size_t openAfterWaiting(std::vector<RawConnection>& connections, Clock::time_point deadline,
                             const std::function<void()>& meanwhile = {}) {
  std::vector<bool> closed(connections.size(), false);
  std::size_t open = connections.size();
  while (open > 0 && Clock::now() < deadline) {
    std::vector<pollfd> entries;
    std::vector<std::size_t> which;
    for (std::size_t i = 0; i < connections.size(); ++i) {
      if (closed[i]) continue;
      entries.push_back({connections[i].fd(), POLLIN, 0});
      which.push_back(i);
    }
    if (::poll(entries.data(), entries.size(), 100) > 0) {
      for (std::size_t k = 0; k < entries.size(); ++k) {
        if (entries[k].revents && connections[which[k]].closedByPeer()) {
          closed[which[k]] = true;
          --open;
        }
      }
    }
    if (meanwhile) meanwhile();
  }
  return open;
}

std::size_t stillOpen(std::vector<RawConnection>& connections) {
  std::size_t open = 0;
  for (RawConnection& connection : connections) open += connection.closedByPeer() ? 0 : 1;
  return open;
}

// Each held connection is a descriptor here and another in the gateway, which runs in this process.
void raiseOpenFileLimit(rlim_t wanted) {
  rlimit files{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &files), 0);
  if (files.rlim_cur >= wanted) return;
  ASSERT_TRUE(files.rlim_max == RLIM_INFINITY || files.rlim_max >= wanted)
      << "the hard open-file limit " << files.rlim_max << " is below the " << wanted << " this test needs";
  files.rlim_cur = wanted;
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &files), 0);
}

GatewaySettings limitedSettings(const BackendEnvironment& backend) {
  // Few call threads: a gateway that tied one to each connection would be stuck behind the stalled ones.
  return testGatewaySettings("test-key", backend.gatewayDatabaseUrl, 2, 4);
}

TEST(SlowClientTest, StalledConnectionsDelayNobodyAndAreClosedByTheirLimits) {
  DUOVELLA_REQUIRE_GATEWAY_BACKEND(backend);
  constexpr std::size_t kIdle = 2000;
  constexpr std::size_t kTrickling = 500;
  raiseOpenFileLimit(2 * (kIdle + kTrickling) + 1000);
  GatewaySettings settings = limitedSettings(backend);
  // The held connections and one more fill the gateway.
  settings.maxConnections = kIdle + kTrickling + 1;
  settings.headerTimeout = 4s;
  settings.idleTimeout = 4s;
  LocalGateway gateway(settings);
  ASSERT_GT(gateway.port(), 0);
  const std::string call =
      rpcRequest("test-key", "delete_couple_member", R"({"p_room_code":"AB12","p_device_id":"x"})");

  // Kept alive after one call each; opened from a few threads so that none has gone idle for long.
  std::vector<RawConnection> idle;
  {
    std::vector<std::vector<RawConnection>> opened(8);
    std::vector<std::thread> openers;
    for (auto& slice : opened) {
      openers.emplace_back([&, &slice = slice] {
        for (std::size_t i = 0; i < kIdle / opened.size(); ++i) {
          RawConnection& connection = slice.emplace_back(gateway.port());
          if (!connection.send(call) || connection.answer().substr(0, 12) != "HTTP/1.1 200") return;
        }
      });
    }
    for (std::thread& opener : openers) opener.join();
    for (auto& slice : opened) {
      for (RawConnection& connection : slice) idle.push_back(std::move(connection));
    }
  }
  ASSERT_EQ(idle.size(), kIdle);
  const auto idleSince = Clock::now();
  // Still sending their heads, a header line a second.
  std::vector<RawConnection> trickling;
  trickling.reserve(kTrickling);
  for (std::size_t i = 0; i < kTrickling; ++i) {
    RawConnection& connection = trickling.emplace_back(gateway.port());
    ASSERT_TRUE(connection.send("POST /rest/v1/rpc/delete_couple_member HTTP/1.1\r\n")) << i;
  }
  const auto tricklingSince = Clock::now();
  auto nextLine = tricklingSince + 1s;
  int lines = 0;
  const auto trickle = [&] {
    if (Clock::now() < nextLine) return;
    nextLine += 1s;
    const std::string line = "x-line-" + std::to_string(++lines) + ": still coming\r\n";
    for (RawConnection& connection : trickling) connection.send(line);
  };

  // A new client is answered as usual, while every held connection is still open.
  const auto asked = Clock::now();
  RpcClient client(gateway.url(), "test-key");
  const RpcReply reply = client.call("delete_couple_member", {{"p_room_code", "AB12"}, {"p_device_id", "nobody"}});
  EXPECT_EQ(reply.status, 200) << reply.body;
  EXPECT_EQ(reply.body, "false");
  EXPECT_LT(Clock::now() - asked, 2s);
  EXPECT_EQ(stillOpen(idle), kIdle);
  EXPECT_EQ(stillOpen(trickling), kTrickling);

  // Over the bound a new connection is closed at once, unanswered; the connections inside it are still served.
  RawConnection over(gateway.port());
  ASSERT_TRUE(over.ok());
  over.send(call);
  const auto refusedAt = Clock::now();
  EXPECT_TRUE(over.closedByPeer(2s));
  EXPECT_LT(Clock::now() - refusedAt, 2s);
  EXPECT_EQ(client.call("delete_couple_member", {{"p_room_code", "AB12"}, {"p_device_id", "nobody"}}).status, 200);

  // Trickling never ends a head, so only the head limit closes those; the idle ones go at the idle limit.
  EXPECT_EQ(openAfterWaiting(trickling, tricklingSince + settings.headerTimeout + 3s, trickle), 0u);
  EXPECT_EQ(openAfterWaiting(idle, idleSince + settings.idleTimeout + 3s), 0u);

  // With room again, a new connection is served.
  RpcClient later(gateway.url(), "test-key");
  EXPECT_EQ(later.call("delete_couple_member", {{"p_room_code", "AB12"}, {"p_device_id", "nobody"}}).status, 200);
}

struct BodyPaceCase {
  const char* label;
  std::size_t pieceBytes;
  Clock::duration gap;
  bool answered;
};

class SlowBodyTest : public ::testing::TestWithParam<BodyPaceCase> {};

TEST_P(SlowBodyTest, ABodyBelowTheMinimumRateIsCutOffBeforeTheDatabase) {
  DUOVELLA_REQUIRE_GATEWAY_BACKEND(backend);
  GatewaySettings settings = limitedSettings(backend);
  settings.headerTimeout = 200ms;
  settings.minBodyBytesPerSecond = 1000;
  LocalGateway gateway(settings);
  ASSERT_GT(gateway.port(), 0);
  TestDatabase database(backend.databaseUrl);
  ASSERT_TRUE(database.ok());

  const std::string room = uniqueRoomCode();
  const std::string body = memberBody(room, "slow-body-device").dump();
  std::string request = rpcRequest("test-key", "sync_couple_member", body);
  RawConnection connection(gateway.port());
  ASSERT_TRUE(connection.send(request.substr(0, request.size() - body.size())));
  // Bounded by the body's length; a cut-off connection ends the loop early.
  const auto started = Clock::now();
  bool cutOff = false;
  for (std::size_t sent = 0; sent < body.size() && !cutOff;) {
    const std::size_t length = std::min(GetParam().pieceBytes, body.size() - sent);
    if (!connection.send(std::string_view(body).substr(sent, length))) break;
    sent += length;
    cutOff = connection.closedByPeer(GetParam().gap);
  }
  const std::string answer = cutOff ? "" : connection.answer();
  const std::string rows = database.scalar("select count(*) from public.couple_members where room_code = $1", {room});
  if (GetParam().answered) {
    EXPECT_EQ(answer.substr(0, 12), "HTTP/1.1 200") << answer;
    EXPECT_EQ(rows, "1");
  } else {
    // All of it would take half a minute at this pace.
    EXPECT_TRUE(cutOff || connection.closedByPeer(2s));
    EXPECT_LT(Clock::now() - started, 3s);
    EXPECT_EQ(answer, "");
    EXPECT_EQ(rows, "0");
  }
}

INSTANTIATE_TEST_SUITE_P(Paces, SlowBodyTest,
                         ::testing::Values(BodyPaceCase{"far_below_the_rate", 1, 50ms, false},
                                           BodyPaceCase{"above_the_rate_for_longer_than_the_head_limit", 100, 50ms,
                                                        true}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(SlowClientTest, AConnectionThatSendsNothingIsClosedAtTheHeadLimit) {
  DUOVELLA_REQUIRE_GATEWAY_BACKEND(backend);
  GatewaySettings settings = limitedSettings(backend);
  settings.headerTimeout = 300ms;
  settings.idleTimeout = 5s;
  LocalGateway gateway(settings);
  ASSERT_GT(gateway.port(), 0);
  RawConnection silent(gateway.port());
  ASSERT_TRUE(silent.ok());
  const auto started = Clock::now();
  EXPECT_TRUE(silent.closedByPeer(3s));
  EXPECT_LT(Clock::now() - started, 3s);
}

struct LimitFlagCase {
  std::vector<const char*> args;
  bool valid;
};

TEST(GatewayLimitSettingsTest, ReadsTheConnectionLimitsFromFlags) {
  setenv("DUOVELLA_TEST_LIMITS_KEY", "limits-key", 1);
  const std::vector<LimitFlagCase> cases = {
      {{"--max-connections", "3000", "--header-timeout-ms", "250", "--min-body-rate=64", "--idle-timeout-ms", "900"},
       true},
      {{"--max-connections", "0"}, false},
      {{"--header-timeout-ms", "0"}, false},
      {{"--min-body-rate", "fast"}, false},
      {{"--idle-timeout-ms", "3600001"}, false},
  };
  for (const LimitFlagCase& limits : cases) {
    std::vector<const char*> args = {"duovella_room_gateway", "--key-env", "DUOVELLA_TEST_LIMITS_KEY", "--database-url",
                                     "dbname=x"};
    args.insert(args.end(), limits.args.begin(), limits.args.end());
    std::string error;
    bool help = false;
    const auto settings = GatewaySettings::fromCommandLine(static_cast<int>(args.size()), args.data(), error, help);
    ASSERT_EQ(settings.has_value(), limits.valid) << limits.args[0] << ": " << error;
    if (!settings) continue;
    EXPECT_EQ(settings->maxConnections, 3000u);
    EXPECT_EQ(settings->headerTimeout, 250ms);
    EXPECT_EQ(settings->minBodyBytesPerSecond, 64u);
    EXPECT_EQ(settings->idleTimeout, 900ms);
  }
  unsetenv("DUOVELLA_TEST_LIMITS_KEY");
  const GatewaySettings defaults;
  EXPECT_EQ(defaults.maxConnections, 10000u);
  EXPECT_EQ(defaults.headerTimeout, 10s);
  EXPECT_EQ(defaults.idleTimeout, 30s);
}

}  // namespace
}  // namespace duovella::testing
