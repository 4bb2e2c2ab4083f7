#pragma once
// One member row as the room backend returns it, decoded strictly by key.

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <optional>

#include "platform/Instant.h"

namespace duovella {

struct MemberRowDTO {
  QString roomCode;
  QString deviceId;
  QString displayName;
  QString avatarEmoji;
  qint64 stressScore = 0;
  double hrvMs = 0;
  double sleepHours = 0;
  double deepSleepHours = 0;
  double coreSleepHours = 0;
  double remSleepHours = 0;
  qint64 batteryPercent = 0;
  bool isCharging = false;
  qint64 heartRateBpm = 0;
  qint64 restingHrBpm = 0;
  qint64 todaySteps = 0;
  qint64 stepGoal = 0;
  std::optional<QString> lastHugSentAt;
  std::optional<QString> lastHugNote;
  QString updatedAt;

  bool operator==(const MemberRowDTO&) const = default;

  // Absent when a required key is missing or null, any listed key has the wrong JSON type, or the
  // device id is longer than the table allows (64 code points).
  static std::optional<MemberRowDTO> fromJson(const QJsonValue& value);
  // A JSON array of rows; absent when the body is not one or any row fails.
  static std::optional<QList<MemberRowDTO>> decodeRows(const QByteArray& body);

  // Reads the backend's time stamps: ISO 8601 with "Z" or "±HH:MM", with or without a fraction of
  // up to six digits, or the same without a zone ("T" or a space between date and time), which
  // counts as Beijing time. Absent for missing, blank or unreadable text.
  static std::optional<Instant> parseISO8601(const std::optional<QString>& text);
};

}  // namespace duovella
