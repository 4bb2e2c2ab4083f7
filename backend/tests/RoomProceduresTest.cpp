// The room rules of the SQL, exercised through the gateway as the app meets them.

#include <gtest/gtest.h>

#include <atomic>
#include <barrier>
#include <thread>

#include "RoomTest.h"

namespace duovella::testing {
namespace {

// Drives the room procedures over HTTP and checks the outcome from two sides: the JSON reply, and
// the rows read over a separate database connection. The base fixture gives each test a fresh
// room, so rows left by others in the same database do not disturb its expectations. Old rows are
// written or aged by SQL, since the tests cannot wait out the 30 days. The racing tests give each
// thread its own client and compare totals only after joining. Refusals are matched by status 400,
// code P0001 and the exact message text, most of them from the table of invalid inputs near the
// end.
constexpr const char* kRoomFull = "这个配对码的房间已满（限 2 人）";

// The test bodies use client_, database_ and room_ unchecked. That holds because a skip or fatal
// failure in SetUp keeps the body from running.
class RoomProceduresTest : public RoomTest {
 protected:
  // The members a reply lists, in its order. Other members' ids come in their one-way form, read back here.
  std::vector<std::string> devicesOf(const nlohmann::json& rows) {
    std::vector<std::string> devices;
    for (const auto& row : rows) {
      const std::string shown = row["device_id"].get<std::string>();
      // One query serves both forms: a plain id matches device_id directly, an alias matches the
      // alias computed again for each member of the room. The search is limited to room_, so
      // replies about other rooms cannot be read back here.
      const std::string stored = database_->scalar(
          "select device_id from public.couple_members where room_code = $1 and "
          "(device_id = $2 or public.couple_member_alias(room_code, device_id) = $2)",
          {room_, shown});
      // An id that matches no row is kept as shown, so a failing comparison prints the unexpected
      // value instead of a blank.
      devices.push_back(stored.empty() ? shown : stored);
    }
    return devices;
  }

  // Reads the table directly, so it shows what was stored whatever the reply said. The order is by
  // id, not by joining, so expected lists must be alphabetical.
  std::vector<std::string> storedDevices() {
    std::vector<std::string> devices;
    for (const auto& row : database_->query(
             "select device_id from public.couple_members where room_code = $1 order by device_id", {room_})) {
      devices.push_back(*row[0]);
    }
    return devices;
  }
};

using Devices = std::vector<std::string>;

TEST_F(RoomProceduresTest, RoomListsMembersInJoiningOrder) {
  // The first to join has the id that sorts last, so a list ordered by id would come out reversed
  // and fail.
  ASSERT_EQ(sync("device-z").status, 200);
  const RpcReply second = sync("device-a", "阿杰");
  ASSERT_EQ(second.status, 200) << second.body;
  EXPECT_EQ(devicesOf(second.json()), (Devices{"device-z", "device-a"}));
  // Syncing again keeps the place of each member.
  const RpcReply again = sync("device-z", "新名字");
  ASSERT_EQ(again.status, 200);
  EXPECT_EQ(devicesOf(again.json()), (Devices{"device-z", "device-a"}));
  // Index 0 is still device-z although it synced last: the new name was written in place, and the
  // order does not follow the latest update.
  EXPECT_EQ(again.json()[0]["display_name"], "新名字");
}

TEST_F(RoomProceduresTest, ThirdDeviceIsRefusedAndNotStored) {
  ASSERT_EQ(sync("first").status, 200);
  ASSERT_EQ(sync("second").status, 200);
  const RpcReply third = sync("third");
  EXPECT_EQ(third.status, 400);
  EXPECT_EQ(third.code(), "P0001");
  EXPECT_EQ(third.message(), kRoomFull);
  // The refused call must leave no row behind; the reply alone would not show that.
  EXPECT_EQ(storedDevices(), (Devices{"first", "second"}));
  // A member of a full room still syncs; after one leaves, the newcomer gets in.
  EXPECT_EQ(sync("second").status, 200);
  // The body is compared as raw JSON text, so the procedure has to answer with a bare boolean.
  ASSERT_EQ(client_->call("delete_couple_member", {{"p_room_code", room_}, {"p_device_id", "first"}}).body, "true");
  const RpcReply joined = sync("third");
  ASSERT_EQ(joined.status, 200) << joined.body;
  EXPECT_EQ(devicesOf(joined.json()), (Devices{"second", "third"}));
}

TEST_F(RoomProceduresTest, CareNoteIsStoredAndKeptBySync) {
  ASSERT_EQ(sync("sender").status, 200);
  ASSERT_EQ(sync("partner").status, 200);
  const RpcReply hug =
      client_->call("send_couple_hug", {{"p_room_code", room_}, {"p_device_id", "sender"}, {"p_note", "[hug] 抱抱你"}});
  ASSERT_EQ(hug.status, 200) << hug.body;
  const nlohmann::json rows = hug.json();
  // Asserted before the rows are used by index: below, 0 is the sender and 1 the partner.
  ASSERT_EQ(devicesOf(rows), (Devices{"sender", "partner"}));
  EXPECT_EQ(rows[0]["last_hug_note"], "[hug] 抱抱你");
  // Without this check the next comparison would also pass if both times were null.
  ASSERT_TRUE(rows[0]["last_hug_sent_at"].is_string());
  // Sending a note also counts as activity: both columns carry the same instant.
  EXPECT_EQ(rows[0]["updated_at"], rows[0]["last_hug_sent_at"]);
  EXPECT_TRUE(rows[1]["last_hug_note"].is_null());

  // The partner reads the note with its time; the sender's next sync keeps it.
  const RpcReply partnerView = sync("partner");
  EXPECT_EQ(partnerView.json()[0]["last_hug_note"], "[hug] 抱抱你");
  EXPECT_EQ(partnerView.json()[0]["last_hug_sent_at"], rows[0]["last_hug_sent_at"]);
  const RpcReply senderSync = sync("sender");
  EXPECT_EQ(senderSync.json()[0]["last_hug_note"], "[hug] 抱抱你");
  EXPECT_EQ(senderSync.json()[0]["last_hug_sent_at"], rows[0]["last_hug_sent_at"]);
  // The times are compared as text, which follows time order while both share one format and
  // offset. The sync moves updated_at forward but leaves the time of the note alone.
  EXPECT_GT(senderSync.json()[0]["updated_at"].get<std::string>(), rows[0]["updated_at"].get<std::string>());
}

TEST_F(RoomProceduresTest, CareNoteFromOutsideTheRoomIsRefused) {
  ASSERT_EQ(sync("member").status, 200);
  // Two ways to be outside: an unknown device in an existing room, and a device known elsewhere in
  // a room nobody has joined. Both must get the same answer.
  for (const auto& [room, device] :
       {std::pair{room_, std::string("stranger")}, std::pair{uniqueRoomCode(), std::string("member")}}) {
    const RpcReply hug =
        client_->call("send_couple_hug", {{"p_room_code", room}, {"p_device_id", device}, {"p_note", "hi"}});
    EXPECT_EQ(hug.status, 400) << room << " " << device;
    EXPECT_EQ(hug.code(), "P0001");
    EXPECT_EQ(hug.message(), "你还不在这个房间里，请先完成同步");
  }
  // A refused note must not enrol its sender, so the stranger has no row.
  EXPECT_EQ(storedDevices(), (Devices{"member"}));
}

TEST_F(RoomProceduresTest, DeleteRemovesOnlyTheCallersRow) {
  ASSERT_EQ(sync("leaver").status, 200);
  ASSERT_EQ(sync("stayer").status, 200);
  const nlohmann::json key = {{"p_room_code", room_}, {"p_device_id", "leaver"}};
  EXPECT_EQ(client_->call("delete_couple_member", key).body, "true");
  // Deleting again is no error: the reply turns to false because no row was left to remove.
  EXPECT_EQ(client_->call("delete_couple_member", key).body, "false");
  EXPECT_EQ(storedDevices(), (Devices{"stayer"}));
}

TEST_F(RoomProceduresTest, RowsUntouchedFor30DaysAreRemovedBySyncing) {
  const std::string staleRoom = uniqueRoomCode();
  const std::string freshRoom = uniqueRoomCode();
  // The age is passed as text and cast to an interval, so one statement makes rows on either side
  // of the limit.
  const char* insert =
      "insert into public.couple_members (room_code, device_id, display_name, avatar_emoji, stress_score, hrv_ms, "
      "sleep_hours, deep_sleep_hours, core_sleep_hours, rem_sleep_hours, battery_percent, is_charging, heart_rate_bpm, "
      "resting_hr_bpm, today_steps, step_goal, updated_at) values ($1, $2, 'x', 'cloud', 28, 0, 0, 0, 0, 0, 100, "
      "false, "
      "0, 0, 0, 8000, now() - $3::interval)";
  // The ages sit close to the limit on both sides: a minute past 30 days must go, an hour short of
  // it must stay.
  database_->exec(insert, {staleRoom, "abandoned", "30 days 1 minute"});
  database_->exec(insert, {freshRoom, "quiet", "29 days 23 hours"});
  // This sync happens in room_, a third room, so the stale row can only vanish if the cleanup
  // reaches beyond the caller's own room.
  ASSERT_EQ(sync("anyone").status, 200);
  // FOR UPDATE waits for a concurrent sync of another test that may have taken the stale row into its own batch.
  const std::string count =
      "select count(*) from (select 1 from public.couple_members where room_code = $1 for update) as rows";
  EXPECT_EQ(database_->scalar(count, {staleRoom}), "0");
  EXPECT_EQ(database_->scalar(count, {freshRoom}), "1");
  database_->exec("delete from public.couple_members where room_code = $1", {freshRoom});
}

TEST_F(RoomProceduresTest, AStaleMemberFreesItsPlaceInAFullRoom) {
  ASSERT_EQ(sync("active").status, 200);
  ASSERT_EQ(sync("gone").status, 200);
  // Only one member is aged; the other keeps its fresh time and must survive the cleanup.
  database_->exec(
      "update public.couple_members set updated_at = now() - interval '31 days' where room_code = $1 and device_id = "
      "'gone'",
      {room_});
  const RpcReply newcomer = sync("newcomer");
  ASSERT_EQ(newcomer.status, 200) << newcomer.body;
  // Two rows are stored when the newcomer calls, so it gets in only if the stale one is removed
  // before the places are counted.
  EXPECT_EQ(devicesOf(newcomer.json()), (Devices{"active", "newcomer"}));
}

TEST_F(RoomProceduresTest, TwoDevicesRacingForTheLastPlaceCannotBothGetIn) {
  constexpr int kRounds = 20;
  std::vector<std::string> rooms;
  for (int round = 0; round < kRounds; ++round) {
    rooms.push_back(uniqueRoomCode());
    // The owner takes one of the two places, which leaves exactly one for the racers in every
    // room.
    ASSERT_EQ(client_->call("sync_couple_member", memberBody(rooms.back(), "owner")).status, 200);
  }
  std::barrier start(2);
  std::atomic<int> admitted{0};
  std::atomic<int> refused{0};
  std::atomic<int> other{0};
  auto racer = [&](const std::string& device) {
    // A client per thread means a connection per thread, so both calls can be in flight together.
    RpcClient client(environment_->url, environment_->key);
    for (const std::string& room : rooms) {
      // Both threads meet here before every room, so their calls start close together each round.
      // Neither may leave the loop early, or the other would wait forever; unexpected replies are
      // therefore counted rather than ending the thread.
      start.arrive_and_wait();
      const RpcReply reply = client.call("sync_couple_member", memberBody(room, device));
      if (reply.status == 200)
        ++admitted;
      else if (reply.status == 400 && reply.message() == kRoomFull)
        ++refused;
      else
        ++other;
    }
  };
  std::thread a(racer, "racer-a");
  std::thread b(racer, "racer-b");
  a.join();
  b.join();
  // Each of the 20 rounds makes two calls, so 40 replies must split into 20 admitted and 20
  // refused.
  EXPECT_EQ(admitted, kRounds);
  EXPECT_EQ(refused, kRounds);
  EXPECT_EQ(other, 0);
  for (const std::string& room : rooms) {
    // Two rows are the owner and one winner. This would also catch a racer that was stored
    // although it was told the room was full.
    EXPECT_EQ(database_->scalar("select count(*) from public.couple_members where room_code = $1", {room}), "2")
        << room;
  }
}

TEST_F(RoomProceduresTest, NewcomersReplacingStaleMembersAllGetIn) {
  // Many syncs at once, each into a room full of stale members: the cleanups overlap and none may fail.
  constexpr int kThreads = 8;
  // 8 threads with 16 rooms each make 128 rooms and 256 stale rows.
  constexpr int kRoomsEach = 16;
  const char* insert =
      "insert into public.couple_members (room_code, device_id, display_name, avatar_emoji, stress_score, hrv_ms, "
      "sleep_hours, deep_sleep_hours, core_sleep_hours, rem_sleep_hours, battery_percent, is_charging, heart_rate_bpm, "
      "resting_hr_bpm, today_steps, step_goal, updated_at) values ($1, $2, 'x', 'cloud', 28, 0, 0, 0, 0, 0, 100, "
      "false, "
      "0, 0, 0, 8000, now() - interval '40 days')";
  std::vector<std::string> rooms;
  for (int i = 0; i < kThreads * kRoomsEach; ++i) {
    rooms.push_back(uniqueRoomCode());
    database_->exec(insert, {rooms.back(), "stale-1"});
    database_->exec(insert, {rooms.back(), "stale-2"});
  }
  std::barrier start(kThreads);
  std::atomic<int> admitted{0};
  std::vector<std::string> failures(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // t is captured by value because the loop goes on changing it while the threads run.
    threads.emplace_back([&, t] {
      RpcClient client(environment_->url, environment_->key);
      // The threads wait for each other only once, then run freely, so their cleanups overlap in
      // varying ways.
      start.arrive_and_wait();
      for (int i = 0; i < kRoomsEach; ++i) {
        // Each thread takes every eighth room: thread 3 at i = 2 uses index 3 + 2 * 8 = 19, and
        // the last index is 7 + 15 * 8 = 127. No room is used twice.
        const RpcReply reply = client.call("sync_couple_member", memberBody(rooms[t + i * kThreads], "newcomer"));
        if (reply.status == 200)
          ++admitted;
        else
          failures[t] = std::to_string(reply.status) + " " + reply.body + " call " + std::to_string(i);
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(admitted, kThreads * kRoomsEach);
  for (const std::string& failure : failures) EXPECT_EQ(failure, "");
  for (const std::string& room : rooms) {
    // All ids of the room are joined into one string, so equality proves both that the newcomer is
    // stored and that the two stale members are gone.
    EXPECT_EQ(
        database_->scalar("select string_agg(device_id, ',') from public.couple_members where room_code = $1", {room}),
        "newcomer");
  }
}

// One call that is valid except for a single field. The label becomes part of the test name, so it
// must be unique and made of letters, digits and underscores.
struct InvalidCase {
  const char* label;
  const char* function;  // sync_couple_member, send_couple_hug or delete_couple_member
  const char* key;
  nlohmann::json value;
  // Not owned: the text must outlive the tests, as literals and the constants below do.
  const char* message;
};

// The fixture already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class RoomValidationTest : public RoomProceduresTest, public ::testing::WithParamInterface<InvalidCase> {};

TEST_P(RoomValidationTest, RefusesWithAChineseMessageAndWritesNothing) {
  const InvalidCase& c = GetParam();
  // The member exists first, so a note or delete with an unchanged body would succeed and the
  // refusal can only come from the replaced value. One place stays free, so a newcomer is not
  // refused for a full room either.
  ASSERT_EQ(sync("member").status, 200);
  nlohmann::json body;
  const std::string function = c.function;
  if (function == "sync_couple_member")
    body = memberBody(room_, "newcomer");
  else if (function == "send_couple_hug")
    body = {{"p_room_code", room_}, {"p_device_id", "member"}, {"p_note", "hi"}};
  else
    body = {{"p_room_code", room_}, {"p_device_id", "member"}};
  // Overwrites one field of the valid body. A nullptr value is sent as an explicit JSON null, not
  // left out.
  body[c.key] = c.value;
  const RpcReply reply = client_->call(function, body);
  EXPECT_EQ(reply.status, 400) << reply.body;
  EXPECT_EQ(reply.code(), "P0001") << reply.body;
  EXPECT_EQ(reply.message(), c.message);
  // Covers all three procedures: no newcomer was added, and a refused delete left the member in
  // place.
  EXPECT_EQ(storedDevices(), (Devices{"member"}));
  EXPECT_TRUE(
      database_->scalar("select last_hug_note from public.couple_members where room_code = $1", {room_}).empty());
}

// These constants live at namespace scope and are never changed, so the c_str() pointers in the
// cases stay valid while the tests run.
const std::string kRoomCodeMessage = "配对码需为 4~12 位大写字母或数字";
const std::string kDeviceMessage = "设备标识无效（需 1~64 个字符）";

// Many lengths and numbers lie just past a limit: codes of 3 and 13 characters for 4~12, a device
// id of 65 for 64, a name of 101 for 100, a score of -1 and 101 for 0~100. NaN and Infinity travel
// as strings because JSON has no number for them; PostgreSQL sorts NaN above every other number,
// so a range check has to turn it away through its upper bound.
INSTANTIATE_TEST_SUITE_P(
    Inputs, RoomValidationTest,
    ::testing::Values(
        InvalidCase{"code_too_short", "sync_couple_member", "p_room_code", "AB1", kRoomCodeMessage.c_str()},
        InvalidCase{"code_too_long", "sync_couple_member", "p_room_code", "ABCDEFGHIJKLM", kRoomCodeMessage.c_str()},
        InvalidCase{"code_lower_case", "sync_couple_member", "p_room_code", "abcd", kRoomCodeMessage.c_str()},
        InvalidCase{"code_with_space", "sync_couple_member", "p_room_code", "AB 12", kRoomCodeMessage.c_str()},
        InvalidCase{"code_with_newline", "sync_couple_member", "p_room_code", "AB12\n", kRoomCodeMessage.c_str()},
        InvalidCase{"code_wide_letters", "sync_couple_member", "p_room_code", "ＡＢ１２", kRoomCodeMessage.c_str()},
        InvalidCase{"code_accented", "sync_couple_member", "p_room_code", "ÉCOLE", kRoomCodeMessage.c_str()},
        InvalidCase{"code_null", "sync_couple_member", "p_room_code", nullptr, kRoomCodeMessage.c_str()},
        InvalidCase{"device_empty", "sync_couple_member", "p_device_id", "", kDeviceMessage.c_str()},
        InvalidCase{"device_too_long", "sync_couple_member", "p_device_id", std::string(65, 'd'),
                    kDeviceMessage.c_str()},
        InvalidCase{"device_null", "sync_couple_member", "p_device_id", nullptr, kDeviceMessage.c_str()},
        InvalidCase{"name_too_long", "sync_couple_member", "p_display_name", std::string(101 * 3, 'a').substr(0, 101),
                    "昵称最多 100 个字符"},
        InvalidCase{"name_null", "sync_couple_member", "p_display_name", nullptr, "昵称最多 100 个字符"},
        InvalidCase{"avatar_too_long", "sync_couple_member", "p_avatar_emoji", std::string(501, 'x'),
                    "头像信息最多 500 个字符"},
        InvalidCase{"stress_negative", "sync_couple_member", "p_stress_score", -1, "压力分数需在 0~100 之间"},
        InvalidCase{"stress_too_high", "sync_couple_member", "p_stress_score", 101, "压力分数需在 0~100 之间"},
        InvalidCase{"hrv_negative", "sync_couple_member", "p_hrv_ms", -0.5, "心率变异性需在 0~1000 毫秒之间"},
        InvalidCase{"hrv_nan", "sync_couple_member", "p_hrv_ms", "NaN", "心率变异性需在 0~1000 毫秒之间"},
        InvalidCase{"hrv_infinite", "sync_couple_member", "p_hrv_ms", "Infinity", "心率变异性需在 0~1000 毫秒之间"},
        InvalidCase{"sleep_too_long", "sync_couple_member", "p_sleep_hours", 24.5, "睡眠时长需在 0~24 小时之间"},
        InvalidCase{"deep_sleep_negative", "sync_couple_member", "p_deep_sleep_hours", -1,
                    "睡眠时长需在 0~24 小时之间"},
        InvalidCase{"core_sleep_nan", "sync_couple_member", "p_core_sleep_hours", "NaN", "睡眠时长需在 0~24 小时之间"},
        InvalidCase{"rem_sleep_too_long", "sync_couple_member", "p_rem_sleep_hours", 100, "睡眠时长需在 0~24 小时之间"},
        InvalidCase{"battery_too_high", "sync_couple_member", "p_battery_percent", 101, "电量需在 0~100 之间"},
        InvalidCase{"charging_null", "sync_couple_member", "p_is_charging", nullptr, "充电状态缺失"},
        InvalidCase{"heart_rate_too_high", "sync_couple_member", "p_heart_rate_bpm", 301, "心率需在 0~300 之间"},
        InvalidCase{"resting_negative", "sync_couple_member", "p_resting_hr_bpm", -5, "心率需在 0~300 之间"},
        InvalidCase{"steps_too_many", "sync_couple_member", "p_today_steps", 1000001, "步数需在 0~1000000 之间"},
        InvalidCase{"goal_negative", "sync_couple_member", "p_step_goal", -1, "步数需在 0~1000000 之间"},
        InvalidCase{"note_too_long", "send_couple_hug", "p_note", std::string(501, 'n'), "悄悄话最多 500 个字符"},
        InvalidCase{"note_null", "send_couple_hug", "p_note", nullptr, "悄悄话最多 500 个字符"},
        InvalidCase{"hug_code_short", "send_couple_hug", "p_room_code", "A", kRoomCodeMessage.c_str()},
        InvalidCase{"delete_code_short", "delete_couple_member", "p_room_code", "A", kRoomCodeMessage.c_str()},
        InvalidCase{"delete_device_empty", "delete_couple_member", "p_device_id", "", kDeviceMessage.c_str()}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(RoomProceduresTest, LimitsCountCharactersNotBytes) {
  // 100 Chinese characters are 300 bytes and still a valid name; 64 of them a valid device id.
  std::string name;
  // Each of these characters takes three bytes in UTF-8, so a limit of 100 bytes would already
  // refuse the name at the 34th.
  for (int i = 0; i < 100; ++i) name += "爱";
  const RpcReply named = sync("device", name);
  ASSERT_EQ(named.status, 200) << named.body;
  EXPECT_EQ(named.json()[0]["display_name"], name);
  std::string note;
  // Exactly at the limit: 500 characters, 1500 bytes.
  for (int i = 0; i < 500; ++i) note += "想";
  EXPECT_EQ(
      client_->call("send_couple_hug", {{"p_room_code", room_}, {"p_device_id", "device"}, {"p_note", note}}).status,
      200);
  // Sets several fields to the ends of their ranges at once, which shows that the ends themselves
  // are allowed: 100 for stress, 24 hours, 0 percent, 1000000 steps.
  const RpcReply bounds = client_->call("sync_couple_member", [&] {
    nlohmann::json body = memberBody(room_, "device");
    body["p_stress_score"] = 100;
    body["p_sleep_hours"] = 24;
    body["p_battery_percent"] = 0;
    body["p_today_steps"] = 1000000;
    // An empty name is accepted, unlike a null one.
    body["p_display_name"] = "";
    return body;
  }());
  EXPECT_EQ(bounds.status, 200) << bounds.body;
}

}  // namespace
}  // namespace duovella::testing
