/*
 * Decodes the member rows of a backend reply and parses timestamps given as text. decodeRows()
 * needs a JSON array and passes each element to fromJson(), where a single bad row rejects the
 * whole reply. Row timestamps stay strings during decoding; parseISO8601() turns such text into an
 * instant as a separate step and gives nothing for text it cannot read.
 */
#include "sync/MemberRowDTO.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTimeZone>
#include <cmath>

#include "model/JsonFields.h"
#include "model/PartnerText.h"

namespace duovella {

namespace {

// The fallback applies when the system's time zone data lacks this name; times without a zone are
// then read in the system's own zone.
QTimeZone beijingTime() {
  const QTimeZone zone(QByteArrayLiteral("Asia/Shanghai"));
  return zone.isValid() ? zone : QTimeZone::systemTimeZone();
}

}  // namespace

std::optional<MemberRowDTO> MemberRowDTO::fromJson(const QJsonValue& value) {
  if (!value.isObject()) return std::nullopt;
  const QJsonObject o = value.toObject();
  MemberRowDTO row;
  using namespace json;
  // The chain stops at the first field that fails, and the partly filled row is then dropped.
  const bool ok =
      required(o, "room_code", row.roomCode, asString) && required(o, "device_id", row.deviceId, asString) &&
      required(o, "display_name", row.displayName, asString) &&
      required(o, "avatar_emoji", row.avatarEmoji, asString) &&
      required(o, "stress_score", row.stressScore, asInteger) && required(o, "hrv_ms", row.hrvMs, asDouble) &&
      required(o, "sleep_hours", row.sleepHours, asDouble) &&
      required(o, "deep_sleep_hours", row.deepSleepHours, asDouble) &&
      required(o, "core_sleep_hours", row.coreSleepHours, asDouble) &&
      required(o, "rem_sleep_hours", row.remSleepHours, asDouble) &&
      required(o, "battery_percent", row.batteryPercent, asInteger) &&
      required(o, "is_charging", row.isCharging, asBool) &&
      required(o, "heart_rate_bpm", row.heartRateBpm, asInteger) &&
      required(o, "resting_hr_bpm", row.restingHrBpm, asInteger) &&
      required(o, "today_steps", row.todaySteps, asInteger) && required(o, "step_goal", row.stepGoal, asInteger) &&
      optional(o, "last_hug_sent_at", row.lastHugSentAt, asString) &&
      optional(o, "last_hug_note", row.lastHugNote, asString) && required(o, "updated_at", row.updatedAt, asString);
  if (!ok) return std::nullopt;
  // Texts are cut later; an identifier cannot be, and one the table would never hold means the
  // reply is not the backend's.
  if (row.deviceId.size() > 2 * PartnerText::kMaxDeviceIdCharacters ||
      row.deviceId.toUcs4().size() > PartnerText::kMaxDeviceIdCharacters)
    return std::nullopt;
  return row;
}

std::optional<QList<MemberRowDTO>> MemberRowDTO::decodeRows(const QByteArray& body) {
  QJsonParseError error;
  const QJsonDocument document = QJsonDocument::fromJson(body, &error);
  if (error.error != QJsonParseError::NoError || !document.isArray()) return std::nullopt;
  // An empty array is valid and gives an empty list, which callers can tell from the absent result
  // of a bad body.
  QList<MemberRowDTO> rows;
  for (const QJsonValue& value : document.array()) {
    auto row = fromJson(value);
    if (!row) return std::nullopt;
    rows.append(std::move(*row));
  }
  return rows;
}

std::optional<Instant> MemberRowDTO::parseISO8601(const std::optional<QString>& text) {
  if (!text) return std::nullopt;
  const QString trimmed = text->trimmed();
  if (trimmed.isEmpty()) return std::nullopt;

  // With a zone only the "T" form is accepted; without one, "T" or a space.
  static const QRegularExpression pattern(
      QStringLiteral("^([0-9]{4})-([0-9]{2})-([0-9]{2})([T "
                     "])([0-9]{2}):([0-9]{2}):([0-9]{2})(?:\\.([0-9]{1,6}))?(Z|[+-][0-9]{2}:[0-9]{2})?$"));
  const QRegularExpressionMatch match = pattern.match(trimmed);
  if (!match.hasMatch()) return std::nullopt;
  const QString zone = match.captured(9);
  if (!zone.isEmpty() && match.captured(4) != QLatin1String("T")) return std::nullopt;

  const QDate date(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
  const QTime time(match.captured(5).toInt(), match.captured(6).toInt(), match.captured(7).toInt());
  // The pattern checks digits only, so 2024-02-30 or 25:00:00 matches it and is refused here.
  if (!date.isValid() || !time.isValid()) return std::nullopt;

  qint64 unixSeconds = 0;
  if (zone.isEmpty()) {
    unixSeconds = QDateTime(date, time, beijingTime()).toSecsSinceEpoch();
  } else {
    qint64 offset = 0;
    if (zone != QLatin1String("Z")) {
      const int hours = zone.mid(1, 2).toInt();
      const int minutes = zone.mid(4, 2).toInt();
      // The pattern also lets an offset such as +99:99 through, so its range is checked here.
      if (hours > 23 || minutes > 59) return std::nullopt;
      offset = (hours * 3600 + minutes * 60) * (zone.startsWith(u'-') ? -1 : 1);
    }
    // The clock time is read as if it were UTC and the offset is then subtracted: 08:00:00+08:00
    // has an offset of 28800 seconds and becomes 00:00:00 UTC, while -05:00 moves the time five
    // hours later.
    unixSeconds = QDateTime(date, time, QTimeZone::utc()).toSecsSinceEpoch() - offset;
  }

  double fraction = 0;
  // Dividing by ten to the number of digits keeps leading zeros right: ".05" gives 5 / 100, not 5
  // / 10.
  if (const QString digits = match.captured(8); !digits.isEmpty())
    fraction = digits.toDouble() / std::pow(10.0, digits.size());
  // Whole seconds first, relative to the reference date, so the fraction keeps its precision.
  return Instant::fromReferenceSeconds(double(unixSeconds - qint64(Instant::kReferenceToUnix)) + fraction);
}

}  // namespace duovella
