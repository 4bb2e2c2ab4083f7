#pragma once
// Member rows as the room backend sends them, for tests of the client that reads them.

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

namespace duovella::testing {

// One member row with every column the client requires, each with an ordinary value; `overrides`
// replaces or adds columns, so a test names only the values it looks at.
inline QJsonObject memberRow(const QString& deviceId, const QJsonObject& overrides = {}) {
  QJsonObject row{{"room_code", "AB12"},
                  {"device_id", deviceId},
                  {"display_name", "小满"},
                  {"avatar_emoji", "bunny"},
                  {"stress_score", 30},
                  {"hrv_ms", 50},
                  {"sleep_hours", 7},
                  {"deep_sleep_hours", 1},
                  {"core_sleep_hours", 4},
                  {"rem_sleep_hours", 2},
                  {"battery_percent", 90},
                  {"is_charging", false},
                  {"heart_rate_bpm", 60},
                  {"resting_hr_bpm", 55},
                  {"today_steps", 10},
                  {"step_goal", 8000},
                  {"updated_at", "2024-05-01T04:00:00+00:00"}};
  for (auto it = overrides.begin(); it != overrides.end(); ++it) row.insert(it.key(), it.value());
  return row;
}

// A reply body of these rows, as the backend's functions answer.
inline QByteArray rowsBody(const QJsonArray& rows) { return QJsonDocument(rows).toJson(QJsonDocument::Compact); }

}  // namespace duovella::testing
