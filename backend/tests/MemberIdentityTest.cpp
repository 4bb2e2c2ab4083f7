// What a member learns of its partner from the replies: enough to show the partner, nothing to act as it.

#include <gtest/gtest.h>

#include <set>

#include "RoomTest.h"

namespace duovella::testing {
namespace {

// Every value of every row of the replies, as text a caller could send as a device id.
std::set<std::string> valuesIn(const std::vector<nlohmann::json>& replies) {
  std::set<std::string> values;
  for (const nlohmann::json& rows : replies) {
    for (const nlohmann::json& row : rows) {
      for (const auto& [key, value] : row.items())
        values.insert(value.is_string() ? value.get<std::string>() : value.dump());
    }
  }
  return values;
}

class MemberIdentityTest : public RoomTest {
 protected:
  void SetUp() override {
    RoomTest::SetUp();
    if (!started()) return;
    victim_ = appDeviceId();
    attacker_ = appDeviceId();
  }

  std::string storedRow(const std::string& device) {
    return database_->scalar(
        "select row_to_json(m)::text from public.couple_members m where room_code = $1 and device_id = $2",
        {room_, device});
  }

  std::string victim_;
  std::string attacker_;
};

TEST_F(MemberIdentityTest, NoValueOfAReplyLetsThePartnerWriteNoteOrDeleteAsTheOtherMember) {
  ASSERT_EQ(sync(victim_, "小美").status, 200);
  ASSERT_EQ(hug(victim_, "[hug] 抱抱").status, 200);
  const RpcReply synced = sync(attacker_, "阿杰");
  ASSERT_EQ(synced.status, 200) << synced.body;
  const RpcReply noted = hug(attacker_, "[water] 喝水");
  ASSERT_EQ(noted.status, 200) << noted.body;
  ASSERT_EQ(synced.json().size(), 2u);
  EXPECT_EQ(synced.body.find(victim_), std::string::npos) << synced.body;
  EXPECT_EQ(noted.body.find(victim_), std::string::npos) << noted.body;

  const std::string before = storedRow(victim_);
  ASSERT_FALSE(before.empty());
  for (const std::string& value : valuesIn({synced.json(), noted.json()})) {
    if (value == attacker_) continue;
    client_->call("sync_couple_member", memberBody(room_, value, "冒充"));
    hug(value, "[hug] 冒充");
    const RpcReply deleted = client_->call("delete_couple_member", {{"p_room_code", room_}, {"p_device_id", value}});
    EXPECT_NE(deleted.body, "true") << value;
  }
  EXPECT_EQ(storedRow(victim_), before);
  EXPECT_EQ(database_->scalar("select count(*) from public.couple_members where room_code = $1", {room_}), "2");

  // The victim's polls go on in its room with its partner.
  const RpcReply poll = sync(victim_, "小美");
  ASSERT_EQ(poll.status, 200) << poll.body;
  ASSERT_EQ(poll.json().size(), 2u);
  EXPECT_EQ(poll.json()[0]["device_id"], victim_);
  EXPECT_EQ(poll.json()[0]["last_hug_note"], "[hug] 抱抱");
  EXPECT_EQ(poll.json()[1]["display_name"], "阿杰");
}

TEST_F(MemberIdentityTest, EachMemberSeesItsOwnIdAndOneSteadyStandInForThePartners) {
  ASSERT_EQ(sync(victim_, "小美").status, 200);
  const RpcReply first = sync(attacker_, "阿杰");
  ASSERT_EQ(first.status, 200);
  const std::string standIn = first.json()[0]["device_id"];
  EXPECT_NE(standIn, victim_);
  EXPECT_EQ(first.json()[1]["device_id"], attacker_);
  // Within the app's 64-character device ids, so the row passes wherever a member id does.
  EXPECT_LE(standIn.size(), 64u);

  // The same member keeps the same stand-in in every reply, so the app sees one partner throughout.
  const RpcReply again = sync(attacker_, "阿杰");
  const RpcReply noted = hug(attacker_, "[sleep] 晚安");
  EXPECT_EQ(again.json()[0]["device_id"], standIn);
  EXPECT_EQ(noted.json()[0]["device_id"], standIn);

  const RpcReply victimView = sync(victim_, "小美");
  EXPECT_EQ(victimView.json()[0]["device_id"], victim_);
  EXPECT_NE(victimView.json()[1]["device_id"], attacker_);
  EXPECT_EQ(victimView.json()[1]["display_name"], "阿杰");
  EXPECT_EQ(victimView.json()[1]["last_hug_note"], "[sleep] 晚安");

  // The rows keep every key the app reads.
  for (const nlohmann::json& row : victimView.json()) {
    std::set<std::string> keys;
    for (const auto& [key, value] : row.items()) keys.insert(key);
    EXPECT_EQ(keys, (std::set<std::string>{"room_code",        "device_id",       "display_name",    "avatar_emoji",
                                           "stress_score",     "hrv_ms",          "sleep_hours",     "deep_sleep_hours",
                                           "core_sleep_hours", "rem_sleep_hours", "battery_percent", "is_charging",
                                           "heart_rate_bpm",   "resting_hr_bpm",  "today_steps",     "step_goal",
                                           "last_hug_sent_at", "last_hug_note",   "updated_at",      "joined_at"}));
  }
}

}  // namespace
}  // namespace duovella::testing
