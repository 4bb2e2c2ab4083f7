/*
 * Drives a two-step setup: the stored state is loaded, the profile is saved on each advance, and
 * the last step starts the finish sequence. That sequence is a chain of task callbacks, health
 * first, then notifications, then the completion signal, with finishing_ set throughout so that a
 * second start is ignored. The view model, actions and care service are held weakly and may be
 * null, so they are checked before use.
 */
#include "ui/setup/InitialSetupFlow.h"

#include "model/CoupleProfileStore.h"
#include "ui/shell/ProfileForm.h"
#include "ui/shell/TaskHandle.h"

namespace duovella {

InitialSetupFlow::InitialSetupFlow(QObject* parent) : QObject(parent) {}

void InitialSetupFlow::setViewModel(DashboardViewModel* viewModel) {
  if (viewModel_ == viewModel) return;
  viewModel_ = viewModel;
  Q_EMIT viewModelChanged();
}

void InitialSetupFlow::setActions(ViewModelActions* actions) {
  if (actions_ == actions) return;
  actions_ = actions;
  Q_EMIT actionsChanged();
}

void InitialSetupFlow::setCareService(CareNotificationService* careService) {
  if (careService_ == careService) return;
  careService_ = careService;
  Q_EMIT careServiceChanged();
}

void InitialSetupFlow::setSelectedStyle(MascotStyles::Style style) {
  if (selectedStyle_ == style) return;
  selectedStyle_ = style;
  Q_EMIT selectedStyleChanged();
}

void InitialSetupFlow::setHealthGranted(bool granted) {
  if (healthGranted_ == granted) return;
  healthGranted_ = granted;
  Q_EMIT healthGrantedChanged();
}

void InitialSetupFlow::setNotificationGranted(bool granted) {
  if (notificationGranted_ == granted) return;
  notificationGranted_ = granted;
  Q_EMIT notificationGrantedChanged();
}

void InitialSetupFlow::setFinishing(bool finishing) {
  if (finishing_ == finishing) return;
  finishing_ = finishing;
  Q_EMIT isFinishingPermissionsChanged();
}

// Without a view model the style and health flag keep their values and the returned name is empty.
// The notification flag depends only on the care service.
QString InitialSetupFlow::prefill() {
  QString nickname;
  if (viewModel_) {
    const CoupleProfileStore& store = viewModel_->profileStore();
    nickname = ProfileForm::prefillNickname(store.nickname());
    setSelectedStyle(ProfileForm::prefillStyle(store.avatarEmoji()));
    setHealthGranted(store.preferLiveHealthKit());
  }
  if (careService_) setNotificationGranted(careService_->isAuthorized());
  return nickname;
}

void InitialSetupFlow::saveProfile(const QString& nickname) {
  if (!viewModel_) return;
  viewModel_->updateProfile(ProfileForm::nicknameToSave(nickname), MascotStyles::rawValue(selectedStyle()));
}

void InitialSetupFlow::advance(const QString& nickname) {
  saveProfile(nickname);
  // The step only goes from 0 to 1, so a later call saves the profile again and then finishes.
  if (step_ == 0) {
    step_ = 1;
    Q_EMIT stepChanged();
  } else {
    finish();
  }
}

void InitialSetupFlow::connectHealth() {
  if (!actions_) return;
  // Passing `this` as the context drops the callback if the flow is destroyed before the task
  // finishes.
  connect(actions_->connectAndRefreshHealthKit(false), &TaskHandle::finished, this, [this] { setHealthGranted(true); });
}

// Without actions the request counts as refused, yet `then` still runs, so a finish sequence
// waiting on it can complete.
void InitialSetupFlow::askForNotifications(std::function<void()> then) {
  if (!actions_) {
    setNotificationGranted(false);
    if (then) then();
    return;
  }
  TaskHandle* request = actions_->requestNotificationAuthorization();
  // The handle is captured because its result is only read once it has finished; the flag is set
  // before `then` runs, so the continuation sees the new answer.
  connect(request, &TaskHandle::finished, this, [this, request, then = std::move(then)] {
    setNotificationGranted(request->result().toBool());
    if (then) then();
  });
}

void InitialSetupFlow::requestNotifications() { askForNotifications({}); }

void InitialSetupFlow::finish() {
  if (finishing_) return;
  setFinishing(true);
  // With health already granted, or no actions to ask through, the sequence goes straight on to
  // notifications.
  if (healthGranted_ || !actions_) {
    finishNotifications();
    return;
  }
  connect(actions_->connectAndRefreshHealthKit(true), &TaskHandle::finished, this, [this] {
    // A silent connect reports nothing; whether it worked shows in the stored preference.
    setHealthGranted(viewModel_ && viewModel_->profileStore().preferLiveHealthKit());
    finishNotifications();
  });
}

void InitialSetupFlow::finishNotifications() {
  if (notificationGranted_) {
    completeFinish();
  } else {
    askForNotifications([this] { completeFinish(); });
  }
}

void InitialSetupFlow::completeFinish() {
  // Cleared first: the root screen may remove the setup as soon as it hears of the end.
  setFinishing(false);
  Q_EMIT setupCompleted();
}

}  // namespace duovella
