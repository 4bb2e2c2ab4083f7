#pragma once
// The common start of the room tests: the local backend's client and database, and one fresh room.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "BackendEnvironment.h"
#include "RoomFixtures.h"
#include "RpcClient.h"
#include "TestDatabase.h"

namespace duovella::testing {

// A test against the running backend in a room of its own; a fixture that adds to SetUp calls this one
// first and returns when it skipped or failed.
class RoomTest : public ::testing::Test {
 protected:
  void SetUp() override {
    environment_ = BackendEnvironment::fromEnvironment();
    DUOVELLA_SKIP_WITHOUT_GATEWAY_BACKEND(environment_)
    client_ = std::make_unique<RpcClient>(environment_->url, environment_->key);
    database_ = std::make_unique<TestDatabase>(environment_->databaseUrl);
    ASSERT_TRUE(database_->ok());
    room_ = uniqueRoomCode();
  }

  // Whether SetUp of this class left the test to go on.
  bool started() const { return !IsSkipped() && !HasFailure(); }

  RpcReply sync(const std::string& device, const std::string& name = "小美") {
    return client_->call("sync_couple_member", memberBody(room_, device, name));
  }
  RpcReply hug(const std::string& device, const std::string& note) {
    return client_->call("send_couple_hug", {{"p_room_code", room_}, {"p_device_id", device}, {"p_note", note}});
  }

  std::optional<BackendEnvironment> environment_;
  std::unique_ptr<RpcClient> client_;
  std::unique_ptr<TestDatabase> database_;
  std::string room_;
};

}  // namespace duovella::testing
