/*
 * Holds the owner's profile in memory and keeps the preferences in step with it. The constructor
 * loads the values and repairs the draft room code and a doubtful pairing. Afterwards a storing
 * setter changes the member, writes it and then emits, so a slot that reads the preferences finds
 * the new value. Care notes take another path: the time and text of the last announced one live
 * only in the preferences and are read again for each partner snapshot.
 */
#include "model/CoupleProfileStore.h"

#include <algorithm>
#include <cmath>

#include "model/DeviceIdentityKeychain.h"
#include "model/MascotAvatarStyle.h"
#include "model/PartnerText.h"
#include "model/QuickCareAction.h"
#include "model/SharedSnapshotStore.h"
#include "platform/Clock.h"
#include "platform/Platform.h"
#include "platform/Preferences.h"
#include "platform/RandomSource.h"

namespace duovella {

CoupleProfileStore::CoupleProfileStore(Platform& platform, QObject* parent) : QObject(parent), platform_(platform) {
  Preferences& defaults = *platform.preferences;
  deviceId_ = DeviceIdentityKeychain::resolvePersistentDeviceId(platform);
  nickname_ = defaults.string(kNicknameKey).value_or(QStringLiteral("我"));
  // Going through MascotAvatarStyle::from() turns an emoji or an unknown text into a style name.
  // The result is kept in memory and not written back here.
  avatarEmoji_ = MascotAvatarStyle::from(defaults.string(kAvatarKey).value_or(QStringLiteral("cloud"))).rawValue();
  pairedRoomCode_ = defaults.string(kPairedRoomCodeKey);
  preferLiveHealthKit_ = defaults.boolean(kPreferLiveHealthKitKey).value_or(false);
  if (const auto bytes = defaults.data(kMyCityWeatherKey)) myCityWeather_ = CityWeatherSnapshot::decode(*bytes);

  // Must be read before a new draft is stored below; after that the key exists and its absence can
  // no longer be noticed.
  const bool hadDraftCode = defaults.string(kDraftRoomCodeKey).has_value();
  defaults.remove(kLegacyDraftRoomCodeKey);
  const auto storedDraft = defaults.string(kDraftRoomCodeKey);
  // The demo code passes the format test, so it needs its own exclusion.
  if (storedDraft && hasRoomCodeFormat(*storedDraft) && *storedDraft != kDemoRoomCode) {
    draftRoomCode_ = *storedDraft;
  } else {
    draftRoomCode_ = makeRandomCode(*platform.random);
    defaults.setString(kDraftRoomCodeKey, draftRoomCode_);
  }

  // A room code from before this store existed (or from wiped preferences) is trusted only when the
  // stored bundle says a partner was connected; the demo room is cleared by the dashboard instead.
  if (!hadDraftCode && pairedRoomCode_ && *pairedRoomCode_ != kDemoRoomCode &&
      !SharedSnapshotStore::loadIsPartnerConnected(platform)) {
    pairedRoomCode_.reset();
    defaults.remove(kPairedRoomCodeKey);
  }
}

// A stored code made of blanks counts as unpaired, although pairedRoomCode() still returns it.
bool CoupleProfileStore::isPaired() const { return pairedRoomCode_ && !pairedRoomCode_->trimmed().isEmpty(); }

void CoupleProfileStore::setNickname(const QString& value) {
  // Returning on an equal value also ends the loop when a binding writes back the value it was
  // just notified of.
  if (value == nickname_) return;
  nickname_ = value;
  platform_.preferences->setString(kNicknameKey, nickname_);
  Q_EMIT nicknameChanged();
}

void CoupleProfileStore::setAvatarEmoji(const QString& value) {
  if (value == avatarEmoji_) return;
  avatarEmoji_ = value;
  platform_.preferences->setString(kAvatarKey, avatarEmoji_);
  Q_EMIT avatarEmojiChanged();
}

void CoupleProfileStore::setPairedRoomCode(const std::optional<QString>& value) {
  if (value == pairedRoomCode_) return;
  pairedRoomCode_ = value;
  if (pairedRoomCode_)
    platform_.preferences->setString(kPairedRoomCodeKey, *pairedRoomCode_);
  else
    platform_.preferences->remove(kPairedRoomCodeKey);
  Q_EMIT pairedRoomCodeChanged();
}

void CoupleProfileStore::setPreferLiveHealthKit(bool value) {
  // This setter writes even when nothing changed, so confirming a value that was only the default
  // stores it as an explicit choice. The signal still waits for a real change.
  const bool changed = value != preferLiveHealthKit_;
  preferLiveHealthKit_ = value;
  platform_.preferences->setBoolean(kPreferLiveHealthKitKey, preferLiveHealthKit_);
  if (changed) Q_EMIT preferLiveHealthKitChanged();
}

void CoupleProfileStore::setMyCityWeather(const std::optional<CityWeatherSnapshot>& value) {
  if (value == myCityWeather_) return;
  myCityWeather_ = value;
  storeCityWeather();
  Q_EMIT myCityWeatherChanged();
}

void CoupleProfileStore::storeCityWeather() {
  // encode() gives nothing for non-finite numbers. The entry is then removed, so that the next
  // start does not load an earlier city in its place.
  const auto bytes = myCityWeather_ ? myCityWeather_->encode() : std::nullopt;
  if (bytes)
    platform_.preferences->setData(kMyCityWeatherKey, *bytes);
  else
    platform_.preferences->remove(kMyCityWeatherKey);
}

void CoupleProfileStore::setDraftRoomCode(const QString& value) {
  if (value == draftRoomCode_) return;
  draftRoomCode_ = value;
  Q_EMIT draftRoomCodeChanged();
}

void CoupleProfileStore::regenerateDraftCode() {
  const QString code = makeRandomCode(*platform_.random);
  // Stored before the setter runs, so slots of draftRoomCodeChanged already find the new code in
  // the preferences.
  platform_.preferences->setString(kDraftRoomCodeKey, code);
  setDraftRoomCode(code);
}

bool CoupleProfileStore::hasRoomCodeFormat(const QString& code) {
  if (code.size() < kMinRoomCodeLength || code.size() > kMaxRoomCodeLength) return false;
  return std::all_of(code.cbegin(), code.cend(),
                     [](QChar c) { return (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9'); });
}

QString CoupleProfileStore::makeRandomCode(RandomSource& random) {
  const auto symbols = quint32(kRoomCodeAlphabet.size());
  QString code;
  // Every character of the demo code is in the alphabet, so a draw can hit it and is then
  // repeated. clear() keeps the second try from being appended to the first.
  do {
    code.clear();
    // The modulo keeps the index inside the 32 symbols whatever uniform() returns.
    for (int i = 0; i < 6; ++i) code.append(kRoomCodeAlphabet.at(random.uniform(symbols) % symbols));
  } while (code == kDemoRoomCode);
  return code;
}

std::optional<QString> CoupleProfileStore::consumeUnseenHug(const VitalSnapshot& partner) {
  if (!partner.lastHugSentAt) return std::nullopt;
  Preferences& defaults = *platform_.preferences;
  const Instant now = platform_.clock->now();
  const double latestBelievable = now.unixSeconds() + kClockSkewAllowanceSeconds;
  const double sent = partner.lastHugSentAt->unixSeconds();
  // Without a mark, 0 stands for a time before any real note. The test below is negated so that a
  // NaN mark, for which every comparison is false, is dropped too.
  double lastSeen = defaults.number(kLastSeenHugKey).value_or(0);
  // A mark further ahead than clocks drift (stored before this rule, or before the clock was set
  // back) would hold back every real note until that date: it counts as no mark.
  if (!(lastSeen <= latestBelievable)) lastSeen = 0;
  const QString lastNote = defaults.string(kLastSeenHugNoteKey).value_or(QString());
  const QString note = partner.lastHugNote.value_or(QString());

  // A note a full day old is neither announced nor marked.
  if (now.secondsSince(*partner.lastHugSentAt) >= 86400) return std::nullopt;
  // Marking a note dated in the future as seen would mute every real note sent before its date;
  // it waits until its time has come.
  if (sent > latestBelievable) return std::nullopt;
  // Times within half a second count as the same moment, where only a different text makes the
  // note new. With a mark of 1000, a note at 1000.6 is new, one at 1000.3 is new only with another
  // text, and one at 999 is old whatever it says.
  const bool isNew = sent > lastSeen + 0.5 || (std::fabs(sent - lastSeen) <= 0.5 && note != lastNote);
  if (!isNew) return std::nullopt;

  // Time and text are stored together, because the same-moment test compares the text that belongs
  // to the stored time.
  defaults.setNumber(kLastSeenHugKey, sent);
  defaults.setString(kLastSeenHugNoteKey, note);
  return PartnerText::isolated(partner.displayName) + QStringLiteral("：") +
         PartnerText::isolated(QuickCareAction::parseFromCloudNote(partner.lastHugNote).cleanText);
}

}  // namespace duovella
