#pragma once
// Request bodies and room codes for the room procedure tests.

#include <nlohmann/json.hpp>
#include <random>
#include <string>

namespace duovella::testing {

// A fresh room code (8 characters, A-Z and 0-9) so that tests never share rooms.
inline std::string uniqueRoomCode() {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  thread_local std::mt19937_64 generator{std::random_device{}()};
  std::uniform_int_distribution<int> pick(0, 35);
  std::string code = "T";
  for (int i = 0; i < 7; ++i) code += kAlphabet[pick(generator)];
  return code;
}

// A device id as the app makes them: a random UUID in lower case.
inline std::string appDeviceId() {
  thread_local std::mt19937_64 generator{std::random_device{}()};
  std::uniform_int_distribution<int> pick(0, 15);
  std::string id;
  for (int i = 0; i < 32; ++i) {
    if (i == 8 || i == 12 || i == 16 || i == 20) id += '-';
    id += "0123456789abcdef"[pick(generator)];
  }
  return id;
}

// A valid sync_couple_member body for one device.
inline nlohmann::json memberBody(const std::string& room, const std::string& device, const std::string& name = "小美") {
  return {
      {"p_room_code", room},          {"p_device_id", device},     {"p_display_name", name},
      {"p_avatar_emoji", "bunny|77"}, {"p_stress_score", 42},      {"p_hrv_ms", 48.5},
      {"p_sleep_hours", 7.25},        {"p_deep_sleep_hours", 1.5}, {"p_core_sleep_hours", 4.25},
      {"p_rem_sleep_hours", 1.5},     {"p_battery_percent", 80},   {"p_is_charging", false},
      {"p_heart_rate_bpm", 72},       {"p_resting_hr_bpm", 60},    {"p_today_steps", 4321},
      {"p_step_goal", 8000},
  };
}

}  // namespace duovella::testing
