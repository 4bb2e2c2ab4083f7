/*
 * Answers QML's questions about the stored profile and passes text on to the pasteboard. The view
 * model arrives as a plain QObject and is cast in each method that takes it; a failed cast gives
 * false or default values. The context is held weakly and checked before use. No answer is cached,
 * so each one reflects the store at the time of the call.
 */
#include "ui/shell/OnboardingBridge.h"

#include <QQmlEngine>

#include "model/CoupleProfileStore.h"
#include "model/MascotAvatarStyle.h"
#include "platform/Pasteboard.h"
#include "platform/Platform.h"
#include "services/CareNotificationService.h"
#include "ui/kit/QtColor.h"
#include "ui/pairing/PairingGateRules.h"
#include "ui/setup/InitialSetupPresentation.h"
#include "ui/shell/UiContext.h"
#include "viewmodel/DashboardViewModel.h"

namespace duovella {

namespace {
const Rgba kHealthTint{0.94, 0.44, 0.58, 1};
}  // namespace

OnboardingBridge::OnboardingBridge(UiContext& ui, QObject* parent) : QObject(parent), ui_(&ui) {}

// The engine must already have a context, since it is dereferenced here. The object gets no parent
// because the QML engine takes ownership of the singleton it is given.
OnboardingBridge* OnboardingBridge::create(QQmlEngine* engine, QJSEngine*) {
  return new OnboardingBridge(*UiContext::of(*engine));
}

QColor OnboardingBridge::healthTint() const { return toQColor(kHealthTint); }

void OnboardingBridge::copyToPasteboard(const QString& text) const {
  if (ui_ && ui_->platform().pasteboard) ui_->platform().pasteboard->setString(text);
}

bool OnboardingBridge::bindsAfterCopy(QObject* viewModelObject, const QString& code) const {
  auto* viewModel = qobject_cast<DashboardViewModel*>(viewModelObject);
  if (!viewModel) return false;
  return PairingGateRules::bindsAfterCopy(viewModel->profileStore().pairedRoomCode(), code);
}

InitialSetupPrefill OnboardingBridge::setupPrefill(QObject* viewModelObject) const {
  auto* viewModel = qobject_cast<DashboardViewModel*>(viewModelObject);
  InitialSetupPrefill prefill;
  if (viewModel) {
    const CoupleProfileStore& store = viewModel->profileStore();
    prefill.nickname = InitialSetupPresentation().prefillNickname(store.nickname());
    // Going through the style type turns whatever avatar is stored into the raw value of a known
    // style.
    prefill.style = MascotAvatarStyle::from(store.avatarEmoji()).rawValue();
    prefill.healthGranted = store.preferLiveHealthKit();
  }
  // Read outside the view model's branch, so the notification flag is filled even when the cast
  // failed.
  if (ui_ && ui_->careService()) prefill.notificationGranted = ui_->careService()->isAuthorized();
  return prefill;
}

bool OnboardingBridge::preferLiveHealthKit(QObject* viewModelObject) const {
  auto* viewModel = qobject_cast<DashboardViewModel*>(viewModelObject);
  return viewModel && viewModel->profileStore().preferLiveHealthKit();
}

}  // namespace duovella
