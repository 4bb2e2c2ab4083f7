#pragma once
// What this phone knows about its owner and pairing between launches; every property is written to
// the preferences as it changes, so independent instances meet through them.

#include <QObject>
#include <QString>
#include <optional>

#include "model/CityWeatherSnapshot.h"
#include "model/VitalSnapshot.h"

namespace duovella {

struct Platform;
class RandomSource;

class CoupleProfileStore : public QObject {
  Q_OBJECT
  Q_PROPERTY(QString deviceId READ deviceId CONSTANT)
  Q_PROPERTY(QString nickname READ nickname WRITE setNickname NOTIFY nicknameChanged)
  Q_PROPERTY(QString avatarEmoji READ avatarEmoji WRITE setAvatarEmoji NOTIFY avatarEmojiChanged)
  Q_PROPERTY(
      std::optional<QString> pairedRoomCode READ pairedRoomCode WRITE setPairedRoomCode NOTIFY pairedRoomCodeChanged)
  Q_PROPERTY(bool isPaired READ isPaired NOTIFY pairedRoomCodeChanged)
  Q_PROPERTY(
      bool preferLiveHealthKit READ preferLiveHealthKit WRITE setPreferLiveHealthKit NOTIFY preferLiveHealthKitChanged)
  Q_PROPERTY(std::optional<CityWeatherSnapshot> myCityWeather READ myCityWeather WRITE setMyCityWeather NOTIFY
                 myCityWeatherChanged)
  Q_PROPERTY(QString draftRoomCode READ draftRoomCode WRITE setDraftRoomCode NOTIFY draftRoomCodeChanged)

 public:
  static inline const QString kNicknameKey = QStringLiteral("duovella.my_nickname");
  static inline const QString kAvatarKey = QStringLiteral("duovella.my_avatar_emoji");
  static inline const QString kPairedRoomCodeKey = QStringLiteral("duovella.paired_room_code");
  static inline const QString kPreferLiveHealthKitKey = QStringLiteral("duovella.prefer_live_healthkit");
  static inline const QString kMyCityWeatherKey = QStringLiteral("duovella.my_city_weather_v1");
  static inline const QString kDraftRoomCodeKey = QStringLiteral("duovella.generated_draft_code_v2");
  static inline const QString kLegacyDraftRoomCodeKey = QStringLiteral("duovella.generated_draft_code");
  static inline const QString kLastSeenHugKey = QStringLiteral("duovella.last_seen_partner_hug");
  static inline const QString kLastSeenHugNoteKey = QStringLiteral("duovella.last_seen_partner_hug_note");
  static inline const QString kDemoRoomCode = QStringLiteral("NEVA99");
  static inline const QString kRoomCodeAlphabet = QStringLiteral("ABCDEFGHJKLMNPQRSTUVWXYZ23456789");
  // How many characters a room code may have, as the backend accepts it.
  static constexpr qsizetype kMinRoomCodeLength = 4;
  static constexpr qsizetype kMaxRoomCodeLength = 12;
  // How far ahead of this phone's clock a care note's time may be and still count as sent now:
  // phone clocks drift by seconds, a hand-set one by a few minutes.
  static constexpr double kClockSkewAllowanceSeconds = 300;

  // Loads every value from the platform's preferences and resolves the device identity.
  explicit CoupleProfileStore(Platform& platform, QObject* parent = nullptr);

  QString deviceId() const { return deviceId_; }
  QString nickname() const { return nickname_; }
  QString avatarEmoji() const { return avatarEmoji_; }
  std::optional<QString> pairedRoomCode() const { return pairedRoomCode_; }
  bool isPaired() const;
  bool preferLiveHealthKit() const { return preferLiveHealthKit_; }
  std::optional<CityWeatherSnapshot> myCityWeather() const { return myCityWeather_; }
  QString draftRoomCode() const { return draftRoomCode_; }

  void setNickname(const QString& value);
  void setAvatarEmoji(const QString& value);
  void setPairedRoomCode(const std::optional<QString>& value);
  void setPreferLiveHealthKit(bool value);
  void setMyCityWeather(const std::optional<CityWeatherSnapshot>& value);
  // Changes the shown code only; regenerateDraftCode() is what stores one.
  void setDraftRoomCode(const QString& value);

  // Draws and stores a new offered room code.
  void regenerateDraftCode();
  // The toast text for the partner's latest care note if it was not announced yet (it then counts
  // as announced); nothing otherwise. A note dated more than kClockSkewAllowanceSeconds ahead is
  // not announced (nor marked) until then, so the stored mark is never later than that.
  std::optional<QString> consumeUnseenHug(const VitalSnapshot& partner);

 Q_SIGNALS:
  void nicknameChanged();
  void avatarEmojiChanged();
  void pairedRoomCodeChanged();
  void preferLiveHealthKitChanged();
  void myCityWeatherChanged();
  void draftRoomCodeChanged();

 private:
  static QString makeRandomCode(RandomSource& random);
  // 4 to 12 upper-case letters or digits: a code the backend takes as a room, as every code this
  // app has drawn is. Anything else in the stored draft is replaced.
  static bool hasRoomCodeFormat(const QString& code);
  void storeCityWeather();

  Platform& platform_;
  QString deviceId_;
  QString nickname_;
  QString avatarEmoji_;
  std::optional<QString> pairedRoomCode_;
  bool preferLiveHealthKit_ = false;
  std::optional<CityWeatherSnapshot> myCityWeather_;
  QString draftRoomCode_;
};

}  // namespace duovella
