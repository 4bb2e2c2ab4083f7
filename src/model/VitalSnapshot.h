#pragma once
// One partner's state at one moment: identity, mascot, stress and health values, batteries, steps,
// last care note and city weather.

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QMetaType>
#include <QString>
#include <QVariant>
#include <optional>

#include "model/CityWeatherSnapshot.h"
#include "platform/Instant.h"

namespace duovella {

struct VitalSnapshot {
  Q_GADGET
  Q_PROPERTY(QString id MEMBER id)
  Q_PROPERTY(QString displayName MEMBER displayName)
  Q_PROPERTY(QString avatarEmoji MEMBER avatarEmoji)
  Q_PROPERTY(qint64 stressScore MEMBER stressScore)
  Q_PROPERTY(double hrvMilliseconds MEMBER hrvMilliseconds)
  Q_PROPERTY(double sleepHours MEMBER sleepHours)
  Q_PROPERTY(double deepSleepHours MEMBER deepSleepHours)
  Q_PROPERTY(double coreSleepHours MEMBER coreSleepHours)
  Q_PROPERTY(double remSleepHours MEMBER remSleepHours)
  Q_PROPERTY(qint64 batteryPercent MEMBER batteryPercent)
  Q_PROPERTY(bool isCharging MEMBER isCharging)
  Q_PROPERTY(QVariant watchBatteryPercent READ watchBatteryVariant)
  Q_PROPERTY(qint64 heartRateBPM MEMBER heartRateBPM)
  Q_PROPERTY(qint64 restingHeartRateBPM MEMBER restingHeartRateBPM)
  Q_PROPERTY(qint64 todaySteps MEMBER todaySteps)
  Q_PROPERTY(qint64 stepGoal MEMBER stepGoal)
  Q_PROPERTY(QVariant lastHugNote READ lastHugNoteVariant)
  Q_PROPERTY(QVariant cityWeather READ cityWeatherVariant)
  Q_PROPERTY(QString formattedSleepDuration READ formattedSleepDuration)

 public:
  QString id;
  QString displayName;
  QString avatarEmoji;
  qint64 stressScore = 0;
  double hrvMilliseconds = 0;
  double sleepHours = 0;
  double deepSleepHours = 0;
  double coreSleepHours = 0;
  double remSleepHours = 0;
  qint64 batteryPercent = 0;
  bool isCharging = false;
  std::optional<qint64> watchBatteryPercent;
  qint64 heartRateBPM = 0;
  qint64 restingHeartRateBPM = 0;
  qint64 todaySteps = 0;
  qint64 stepGoal = 0;
  std::optional<Instant> lastHugSentAt;
  std::optional<QString> lastHugNote;
  std::optional<CityWeatherSnapshot> cityWeather;
  Instant updatedAt;

  bool operator==(const VitalSnapshot&) const = default;

  // Last night's total sleep as "7h 24m", or "暂无记录" when there is none.
  QString formattedSleepDuration() const;
  // How long ago `updatedAt` was, seen at `now`.
  QString relativeSyncText(Instant now) const;

  // The built-in demo partner, its times taken from `now`.
  static VitalSnapshot demoPartnerNeva(Instant now);

  // JSON coding by field name; absent when a double is not finite.
  std::optional<QJsonObject> toJson() const;
  // Absent when a required key is missing or any value has the wrong type.
  static std::optional<VitalSnapshot> fromJson(const QJsonValue& value);
  // Compact JSON bytes.
  std::optional<QByteArray> encode() const;
  static std::optional<VitalSnapshot> decode(const QByteArray& bytes);

 private:
  QVariant watchBatteryVariant() const { return watchBatteryPercent ? QVariant(*watchBatteryPercent) : QVariant(); }
  QVariant lastHugNoteVariant() const { return lastHugNote ? QVariant(*lastHugNote) : QVariant(); }
  QVariant cityWeatherVariant() const { return cityWeather ? QVariant::fromValue(*cityWeather) : QVariant(); }
};

}  // namespace duovella

Q_DECLARE_METATYPE(duovella::VitalSnapshot)
