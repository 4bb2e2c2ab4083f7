#include "ui/shell/OnboardingBridge.h"

#include <QQmlEngine>

#include "model/CoupleProfileStore.h"
#include "model/DynamicColor.h"
#include "model/MascotAvatarStyle.h"
#include "platform/Pasteboard.h"
#include "platform/Platform.h"
#include "services/CareNotificationService.h"
#include "ui/setup/InitialSetupPresentation.h"
#include "ui/pairing/PairingGateRules.h"
#include "ui/shell/UiContext.h"
#include "viewmodel/DashboardViewModel.h"

namespace duovella {

namespace {
// The platform's system colours, light and dark.
const DynamicColor kSystemOrange{Rgba{1.0, 0.584, 0.0, 1}, Rgba{1.0, 0.624, 0.039, 1}};
const DynamicColor kSystemGreen{Rgba{0.204, 0.780, 0.349, 1}, Rgba{0.188, 0.820, 0.345, 1}};
const Rgba kHealthTint{0.94, 0.44, 0.58, 1};
}  // namespace

OnboardingBridge::OnboardingBridge(UiContext& ui, QObject* parent) : QObject(parent), ui_(&ui) {
  connect(&ui, &UiContext::colorSchemeChanged, this, &OnboardingBridge::colorSchemeChanged);
}

OnboardingBridge* OnboardingBridge::create(QQmlEngine* engine, QJSEngine*) {
  return new OnboardingBridge(*UiContext::of(*engine));
}

QColor OnboardingBridge::systemOrange() const { return ui_ ? ui_->resolve(kSystemOrange) : QColor(); }
QColor OnboardingBridge::systemGreen() const { return ui_ ? ui_->resolve(kSystemGreen) : QColor(); }
QColor OnboardingBridge::onAccent() const { return QColor(Qt::white); }
QColor OnboardingBridge::healthTint() const { return UiContext::toQColor(kHealthTint); }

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
    prefill.style = MascotAvatarStyle::from(store.avatarEmoji()).rawValue();
    prefill.healthGranted = store.preferLiveHealthKit();
  }
  if (ui_ && ui_->careService()) prefill.notificationGranted = ui_->careService()->isAuthorized();
  return prefill;
}

bool OnboardingBridge::preferLiveHealthKit(QObject* viewModelObject) const {
  auto* viewModel = qobject_cast<DashboardViewModel*>(viewModelObject);
  return viewModel && viewModel->profileStore().preferLiveHealthKit();
}

}  // namespace duovella
