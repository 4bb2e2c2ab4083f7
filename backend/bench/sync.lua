-- wrk script: sync_couple_member for a random member of one of the loaded rooms.
local rooms = 100000
local counter = 0

function setup(thread)
  counter = counter + 1
  thread:set("seed", counter)
end

function init(args)
  math.randomseed(seed * 7919 + os.time())
  wrk.headers["apikey"] = os.getenv("DUOVELLA_BENCH_KEY")
  wrk.headers["Content-Type"] = "application/json"
  wrk.headers["Accept"] = "application/json"
end

local template = '{"p_room_code":"R%07d","p_device_id":"dev-%d-%s","p_display_name":"bench",' ..
  '"p_avatar_emoji":"bunny|77","p_stress_score":%d,"p_hrv_ms":48.5,"p_sleep_hours":7.25,' ..
  '"p_deep_sleep_hours":1.5,"p_core_sleep_hours":4.25,"p_rem_sleep_hours":1.5,"p_battery_percent":%d,' ..
  '"p_is_charging":false,"p_heart_rate_bpm":72,"p_resting_hr_bpm":60,"p_today_steps":%d,"p_step_goal":8000}'

function request()
  local room = math.random(1, rooms)
  local side = math.random(0, 1) == 0 and "a" or "b"
  local body = string.format(template, room, room, side, math.random(5, 96), math.random(0, 100), math.random(0, 20000))
  return wrk.format("POST", "/rest/v1/rpc/sync_couple_member", nil, body)
end
