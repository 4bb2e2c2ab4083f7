/*
 * Gives the settings sheet one set of properties over the view model and its profile store, with
 * defaults while no view model is set. Changes in either are forwarded as this object's own
 * signals, so QML does not connect to the store. A sheet calls prefill() to load its inputs and
 * hands the edited values to commitProfileChangesIfNeeded(), which writes only when something
 * differs. The static functions hold the decisions and work on plain values, without a view model.
 */
#include "ui/settings/SettingsSheetPresenter.h"

#include "model/AppAppearanceMode.h"
#include "model/CoupleProfileStore.h"
#include "model/MascotAvatarStyle.h"
#include "ui/shell/ProfileForm.h"
#include "ui/shell/TaskHandle.h"
#include "viewmodel/DashboardViewModel.h"

namespace duovella {

SettingsSheetPresenter::SettingsSheetPresenter(QObject* parent) : QObject(parent) {}

void SettingsSheetPresenter::setViewModel(DashboardViewModel* viewModel) {
  if (viewModel_ == viewModel) return;
  // Runs before the pointer changes, or the previous view model and its store would keep
  // triggering signals here.
  disconnectAll();
  viewModel_ = viewModel;
  if (viewModel_) {
    // store() goes through viewModel_, so this has to follow the assignment.
    CoupleProfileStore* profile = store();
    // The paired-room row depends on both the stored code and the partner's cloud state, so either
    // change emits pairedRoomRowChanged, and a code change emits pairedRoomCodeChanged as well.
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
  // Every forwarded value may differ under another view model, and with none the getters fall back
  // to their defaults, so all of them are announced.
  Q_EMIT viewModelChanged();
  Q_EMIT nicknameChanged();
  Q_EMIT avatarEmojiChanged();
  Q_EMIT pairedRoomCodeChanged();
  Q_EMIT preferLiveHealthKitChanged();
  Q_EMIT pairedRoomRowChanged();
}

void SettingsSheetPresenter::setSelectedStyle(MascotStyles::Style style) {
  if (selectedStyle_ == style) return;
  selectedStyle_ = style;
  Q_EMIT selectedStyleChanged();
}

void SettingsSheetPresenter::setActions(ViewModelActions* actions) {
  if (actions_ == actions) return;
  actions_ = actions;
  Q_EMIT actionsChanged();
}

void SettingsSheetPresenter::disconnectAll() {
  for (const auto& connection : connections_) disconnect(connection);
  connections_.clear();
}

// Null exactly when there is no view model; the getters below test for that before they read.
CoupleProfileStore* SettingsSheetPresenter::store() const { return viewModel_ ? &viewModel_->profileStore() : nullptr; }

QString SettingsSheetPresenter::nickname() const {
  return store() ? store()->nickname() : ProfileForm::kDefaultNickname;
}

QString SettingsSheetPresenter::avatarEmoji() const {
  return store() ? store()->avatarEmoji() : MascotAvatarStyle::cloud.rawValue();
}

// Unpaired reads as empty text here. Whether a code is stored at all is decided in
// showsPairedRoomRow(), which looks at the optional itself.
QString SettingsSheetPresenter::pairedRoomCode() const {
  return store() ? store()->pairedRoomCode().value_or(QString()) : QString();
}

bool SettingsSheetPresenter::preferLiveHealthKit() const { return store() && store()->preferLiveHealthKit(); }

bool SettingsSheetPresenter::showsPairedRoomRow() const {
  // The check of viewModel_ comes first because store() is dereferenced without a test of its own.
  return viewModel_ && showsPairedRoomRow(viewModel_->partnerCloudState(), store()->pairedRoomCode());
}

QString SettingsSheetPresenter::pairedRoomText() const {
  return showsPairedRoomRow() ? QStringLiteral("已配对房间：") + pairedRoomCode() : QString();
}

QStringList SettingsSheetPresenter::appearanceModes() {
  QStringList raws;
  for (const auto& mode : AppAppearanceMode::allCases()) raws.append(mode.rawValue());
  return raws;
}

bool SettingsSheetPresenter::profileNeedsCommit(const QString& nicknameInput, MascotStyles::Style selectedStyle,
                                                const QString& storedNickname, const QString& storedAvatar) {
  // Compares the name as it would be saved, not as typed, so input that leads to the stored name
  // is no change. Both sides are normalised to NFC, so "é" as one code point equals "e" followed
  // by a combining accent.
  const QString name = ProfileForm::nicknameToSave(nicknameInput).normalized(QString::NormalizationForm_C);
  const bool sameName = name == storedNickname.normalized(QString::NormalizationForm_C);
  // The stored avatar goes through the same mapping as the prefill, so a style left as prefilled
  // counts as unchanged whatever text is stored.
  const bool sameStyle = selectedStyle == ProfileForm::prefillStyle(storedAvatar);
  return !(sameName && sameStyle);
}

bool SettingsSheetPresenter::showsPairedRoomRow(const PartnerCloudState& state,
                                                const std::optional<QString>& storedRoomCode) {
  // Both are required: a stored code without a connected partner shows no row, nor does a
  // connection without a stored code.
  return state.isConnected() && storedRoomCode.has_value();
}

QString SettingsSheetPresenter::connectButtonTitle(bool preferLiveHealthKit) {
  return preferLiveHealthKit ? QStringLiteral("已接入 · 刷新") : QStringLiteral("接入真实健康");
}

QString SettingsSheetPresenter::prefilledNickname() const { return ProfileForm::prefillNickname(nickname()); }

MascotStyles::Style SettingsSheetPresenter::prefilledStyle() const { return ProfileForm::prefillStyle(avatarEmoji()); }

// Delivers its two results differently: the style through the selectedStyle property, which
// signals only if it changes, and the nickname as the return value for the caller to put in its
// field. Calling it again replaces the selected style with the stored one.
QString SettingsSheetPresenter::prefill() {
  setSelectedStyle(prefilledStyle());
  return prefilledNickname();
}

// Takes the style as an argument and does not read selectedStyle_, so the caller passes the one to
// save. False means nothing was written, either for lack of a view model or because name and style
// match the stored ones.
bool SettingsSheetPresenter::commitProfileChangesIfNeeded(const QString& nicknameInput,
                                                          MascotStyles::Style selectedStyle) {
  if (!viewModel_) return false;
  if (!profileNeedsCommit(nicknameInput, selectedStyle, nickname(), avatarEmoji())) return false;
  // The name is saved without the NFC step, which serves only the comparison.
  viewModel_->updateProfile(ProfileForm::nicknameToSave(nicknameInput), MascotStyles::rawValue(selectedStyle));
  return true;
}

// Returns once the task has started; its end is reported through unpairFinished. Without actions_
// nothing starts and no signal follows.
void SettingsSheetPresenter::unpair() {
  if (!actions_) return;
  // Connected to this presenter, so a sheet dropped before the unpair returns hears nothing.
  connect(actions_->unpairAndDeleteCloudData(), &TaskHandle::finished, this, &SettingsSheetPresenter::unpairFinished);
}

}  // namespace duovella
