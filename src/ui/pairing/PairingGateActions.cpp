/*
 * Runs the pairing gate's tasks and button actions through the view model's actions object. Coming
 * on screen starts the registration, whose end starts the weather refresh; leaving the screen or
 * destruction cancels both. The collaborators are held as QPointers and checked before use, so a
 * missing one skips its own step.
 */
#include "ui/pairing/PairingGateActions.h"

#include "model/CoupleProfileStore.h"
#include "ui/pairing/PairingGateRules.h"

namespace duovella {

PairingGateActions::PairingGateActions(QObject* parent) : QObject(parent) {}

PairingGateActions::~PairingGateActions() { disappear(); }

void PairingGateActions::setViewModel(DashboardViewModel* viewModel) {
  if (viewModel_ == viewModel) return;
  viewModel_ = viewModel;
  Q_EMIT viewModelChanged();
}

void PairingGateActions::setActions(ViewModelActions* actions) {
  if (actions_ == actions) return;
  actions_ = actions;
  Q_EMIT actionsChanged();
}

void PairingGateActions::setPasteboard(ScreenPasteboard* pasteboard) {
  if (pasteboard_ == pasteboard) return;
  pasteboard_ = pasteboard;
  Q_EMIT pasteboardChanged();
}

void PairingGateActions::setHaptics(ScreenHaptics* haptics) {
  if (haptics_ == haptics) return;
  haptics_ = haptics;
  Q_EMIT hapticsChanged();
}

void PairingGateActions::setShown(bool shown) {
  if (shown_ == shown) return;
  shown_ = shown;
  // While QML is still creating the object only the value is recorded, and componentComplete()
  // starts the work. An object made in C++ without classBegin() reacts at once.
  if (complete_) shown_ ? appear() : disappear();
  Q_EMIT shownChanged();
}

void PairingGateActions::classBegin() { complete_ = false; }

void PairingGateActions::componentComplete() {
  complete_ = true;
  if (shown_) appear();
}

// Needs actions_ to be set by now, as setActions() does not start the registration itself.
void PairingGateActions::appear() {
  // Started once per appearance, even if the registration has already ended.
  if (registration_ || weather_ || !actions_) return;
  TaskHandle* registration = actions_->ensureWaitingRoomRegistered();
  registration_ = registration;
  // The lambda checks the handle it was connected to, not registration_, which may already belong
  // to a later appearance. The cancelled() test keeps a registration stopped by disappear() from
  // starting the weather refresh once the gate is gone.
  connect(registration, &TaskHandle::finished, this, [this, registration] {
    if (registration->cancelled() || !actions_) return;
    // The view model's weather refresh may ask for the location permission.
    weather_ = actions_->refreshDualCityWeather(true, true);
  });
}

// Clearing both handles after cancelling them lets the next appear() pass its guard and start
// afresh.
void PairingGateActions::disappear() {
  if (registration_) registration_->cancel();
  if (weather_) weather_->cancel();
  registration_ = nullptr;
  weather_ = nullptr;
}

void PairingGateActions::setCopied(bool copied) {
  if (copied_ == copied) return;
  copied_ = copied;
  Q_EMIT copiedChanged();
}

void PairingGateActions::copyCode(const QString& code) {
  // The pasteboard is written whatever the bind does after it.
  if (pasteboard_) pasteboard_->setText(code);
  // Set before the bind is considered, so the label changes even when no bind follows.
  setCopied(true);
  if (haptics_) haptics_->impact(Haptics::ImpactStyle::light);
  if (!viewModel_ || !actions_) return;
  if (PairingGateRules::bindsAfterCopy(viewModel_->profileStore().pairedRoomCode(), code)) {
    actions_->bindToRoom(code, true, false);
  }
}

void PairingGateActions::refreshCode() {
  setCopied(false);
  if (actions_) actions_->refreshMyExclusiveCode();
}

void PairingGateActions::join(const QString& typed) {
  if (actions_) actions_->bindToRoom(typed, false, true);
}

bool PairingGateActions::joinFromReturnKey(const QString& typed) {
  const QString trimmed = PairingGateRules::trimmedCode(typed);
  const bool working = viewModel_ && viewModel_->isCloudWorking();
  // The same rule as the button's is checked here because the return key can be pressed while that
  // button is disabled. A missing view model counts as not working.
  if (!PairingGateRules::canJoin(trimmed, working)) return false;
  join(trimmed);
  return true;
}

}  // namespace duovella
