#include "ui/settings/SettingsSheetPresenter.h"

#include "model/AppAppearanceMode.h"
#include "model/CoupleProfileStore.h"
#include "model/MascotAvatarStyle.h"
#include "viewmodel/DashboardViewModel.h"

namespace duovella {

SettingsSheetPresenter::SettingsSheetPresenter(QObject* parent) : QObject(parent) {}

void SettingsSheetPresenter::setViewModel(DashboardViewModel* viewModel) {
  if (viewModel_ == viewModel) return;
  disconnectAll();
  viewModel_ = viewModel;
  if (viewModel_) {
    CoupleProfileStore* profile = store();
    connections_ = {
        connect(profile, &CoupleProfileStore::nicknameChanged, this, &SettingsSheetPresenter::nicknameChanged),
        connect(profile, &CoupleProfileStore::avatarEmojiChanged, this, &SettingsSheetPresenter::avatarEmojiChanged),
        connect(profile, &CoupleProfileStore::pairedRoomCodeChanged, this,
                &SettingsSheetPresenter::pairedRoomCodeChanged),
        connect(profile, &CoupleProfileStore::pairedRoomCodeChanged, this,
                &SettingsSheetPresenter::pairedRoomRowChanged),
        connect(profile, &CoupleProfileStore::preferLiveHealthKitChanged, this,
                &SettingsSheetPresenter::preferLiveHealthKitChanged),
        connect(viewModel_, &DashboardViewModel::partnerCloudStateChanged, this,
                &SettingsSheetPresenter::pairedRoomRowChanged),
        // The store lives as long as its view model.
        connect(viewModel_, &QObject::destroyed, this, [this] { setViewModel(nullptr); }),
    };
  }
  Q_EMIT viewModelChanged();
  Q_EMIT nicknameChanged();
  Q_EMIT avatarEmojiChanged();
  Q_EMIT pairedRoomCodeChanged();
  Q_EMIT preferLiveHealthKitChanged();
  Q_EMIT pairedRoomRowChanged();
}

void SettingsSheetPresenter::disconnectAll() {
  for (const auto& connection : connections_) disconnect(connection);
  connections_.clear();
}

CoupleProfileStore* SettingsSheetPresenter::store() const { return viewModel_ ? &viewModel_->profileStore() : nullptr; }

QString SettingsSheetPresenter::nickname() const { return store() ? store()->nickname() : kDefaultNickname; }

QString SettingsSheetPresenter::avatarEmoji() const {
  return store() ? store()->avatarEmoji() : MascotAvatarStyle::cloud.rawValue();
}

QString SettingsSheetPresenter::pairedRoomCode() const {
  return store() ? store()->pairedRoomCode().value_or(QString()) : QString();
}

bool SettingsSheetPresenter::preferLiveHealthKit() const { return store() && store()->preferLiveHealthKit(); }

bool SettingsSheetPresenter::showsPairedRoomRow() const {
  return viewModel_ && showsPairedRoomRow(viewModel_->partnerCloudState(), store()->pairedRoomCode());
}

QString SettingsSheetPresenter::pairedRoomText() const {
  return showsPairedRoomRow() ? QStringLiteral("已配对房间：") + pairedRoomCode() : QString();
}

QStringList SettingsSheetPresenter::styles() {
  QStringList raws;
  for (const auto& style : MascotAvatarStyle::allCases()) raws.append(style.rawValue());
  return raws;
}

QStringList SettingsSheetPresenter::appearanceModes() {
  QStringList raws;
  for (const auto& mode : AppAppearanceMode::allCases()) raws.append(mode.rawValue());
  return raws;
}

QString SettingsSheetPresenter::cleanedNickname(const QString& input) {
  const QString name = input.trimmed();
  return name.isEmpty() ? kDefaultNickname : name;
}

bool SettingsSheetPresenter::profileNeedsCommit(const QString& nicknameInput, const QString& selectedStyle,
                                                const QString& storedNickname, const QString& storedAvatar) {
  const QString name = cleanedNickname(nicknameInput).normalized(QString::NormalizationForm_C);
  const bool sameName = name == storedNickname.normalized(QString::NormalizationForm_C);
  const bool sameStyle = MascotAvatarStyle::from(selectedStyle) == MascotAvatarStyle::from(storedAvatar);
  return !(sameName && sameStyle);
}

QString SettingsSheetPresenter::prefillNickname(const QString& storedNickname) {
  return storedNickname == kDefaultNickname ? QString() : storedNickname;
}

QString SettingsSheetPresenter::prefillStyle(const QString& storedAvatar) {
  return MascotAvatarStyle::from(storedAvatar).rawValue();
}

bool SettingsSheetPresenter::showsPairedRoomRow(const PartnerCloudState& state,
                                                const std::optional<QString>& storedRoomCode) {
  return state.isConnected() && storedRoomCode.has_value();
}

QString SettingsSheetPresenter::connectButtonTitle(bool preferLiveHealthKit) {
  return preferLiveHealthKit ? QStringLiteral("已接入 · 刷新") : QStringLiteral("接入真实健康");
}

QString SettingsSheetPresenter::prefilledNickname() const { return prefillNickname(nickname()); }

QString SettingsSheetPresenter::prefilledStyle() const { return prefillStyle(avatarEmoji()); }

bool SettingsSheetPresenter::commitProfileChangesIfNeeded(const QString& nicknameInput, const QString& selectedStyle) {
  if (!viewModel_) return false;
  if (!profileNeedsCommit(nicknameInput, selectedStyle, nickname(), avatarEmoji())) return false;
  viewModel_->updateProfile(cleanedNickname(nicknameInput), MascotAvatarStyle::from(selectedStyle).rawValue());
  return true;
}

}  // namespace duovella
