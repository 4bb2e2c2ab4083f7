/*
 * Turns outside signals into app state along two paths. A change of the appearance setting or of
 * the system scheme recomputes the colour scheme and hands it to the UI context. A change of
 * window visibility is written to the platform's lifecycle object, whose state signal comes back
 * to schedule a background refresh or re-read the notification permission. The constructor
 * connects both paths before a window exists, so showWindow comes after it.
 */
#include "app/DuovellaApp.h"

#include <qcoro/qcorotask.h>

#include <QQmlApplicationEngine>
#include <QQuickWindow>

#include "model/AppAppearanceMode.h"
#include "platform/Accessibility.h"
#include "platform/Platform.h"
#include "services/AppServices.h"
#include "services/BackgroundSyncCoordinator.h"
#include "services/CareNotificationService.h"
#include "services/HealthKitService.h"
#include "ui/shell/UiContext.h"
#include "ui/shell/UiSettings.h"

namespace duovella {

namespace {
// The guarded pointer is taken by value, so the coroutine keeps its own copy and does nothing if
// the service is already gone when it starts.
QCoro::Task<void> refreshPermission(QPointer<CareNotificationService> service) {
  if (service) co_await service->refreshAuthorizationStatus();
}
}  // namespace

DuovellaApp::DuovellaApp(AppServices& services, UiContext& ui, QObject* parent)
    : QObject(parent), services_(services), ui_(ui) {
  // The care service exists with the services: it is the notification centre's delegate and
  // has registered the reply category and started reading the permission.
  services_.careNotifications();
  BackgroundSyncCoordinator::registerIfNeeded(services_);
  services_.health().registerLaunchObserversIfAuthorized(BackgroundSyncCoordinator::silentSyncAction(services_));

  connect(ui_.settings(), &UiSettings::appearanceRawChanged, this, &DuovellaApp::applyColorScheme);
  if (auto* accessibility = services_.platform().accessibility) {
    connect(accessibility, &Accessibility::systemColorSchemeChanged, this, &DuovellaApp::applyColorScheme);
  }
  // The signals above report later changes only, so the scheme at launch is applied by hand.
  applyColorScheme();

  if (auto* lifecycle = services_.platform().lifecycle) {
    connect(lifecycle, &AppLifecycle::applicationStateChanged, this, &DuovellaApp::onPhaseChanged);
  }
}

DuovellaApp::~DuovellaApp() = default;

std::optional<ColorScheme> DuovellaApp::preferredColorScheme(const QString& appearanceRaw) {
  if (appearanceRaw == AppAppearanceMode::dark.rawValue()) return ColorScheme::dark;
  if (appearanceRaw == AppAppearanceMode::light.rawValue()) return ColorScheme::light;
  return std::nullopt;
}

ColorScheme DuovellaApp::effectiveColorScheme() const {
  // A stored dark or light wins over the system. With any other text and a system that prefers
  // dark the result is dark; without an accessibility service it is light.
  if (const auto preferred = preferredColorScheme(ui_.settings()->appearanceRaw())) return *preferred;
  const auto* accessibility = services_.platform().accessibility;
  return accessibility && accessibility->systemPrefersDark() ? ColorScheme::dark : ColorScheme::light;
}

void DuovellaApp::applyColorScheme() { ui_.setColorScheme(effectiveColorScheme()); }

void DuovellaApp::onPhaseChanged(ApplicationState phase) {
  switch (phase) {
    case ApplicationState::background:
      BackgroundSyncCoordinator::scheduleNextRefresh(services_);
      break;
    case ApplicationState::active:
      // The task is dropped on purpose: a QCoro task starts at once and runs on without its
      // handle, so this slot doesn't wait for the answer.
      refreshPermission(&services_.careNotifications());
      break;
    case ApplicationState::inactive:
      break;
  }
}

QQuickWindow* DuovellaApp::showWindow(QQmlApplicationEngine& engine, const QString& title) {
  // Must precede load(), since initial properties are applied while the root object is being
  // created.
  engine.setInitialProperties({{QStringLiteral("title"), title},
                               {QStringLiteral("width"), kDefaultWidth},
                               {QStringLiteral("height"), kDefaultHeight}});
  engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Duovella/AppWindow.qml")));
  // A scene that fails to load leaves no root object; the caller gets null, as it does when the
  // root isn't a window.
  if (engine.rootObjects().isEmpty()) return nullptr;
  auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().constFirst());
  if (window) followWindow(*window);
  return window;
}

void DuovellaApp::followWindow(QWindow& window) {
  window_ = &window;
  // Focus is left out on purpose: an unfocused window is still in sight, and every return to
  // active re-reads and refreshes.
  connect(&window, &QWindow::visibilityChanged, this, &DuovellaApp::updatePhaseFromWindow);
  // Covers a window that is already visible, for which no change signal may follow.
  updatePhaseFromWindow();
}

void DuovellaApp::updatePhaseFromWindow() {
  auto* lifecycle = services_.platform().lifecycle;
  if (!lifecycle || !window_) return;
  const QWindow::Visibility visibility = window_->visibility();
  // Maximized or FullScreen gives active, Minimized gives background.
  const bool inSight = visibility != QWindow::Minimized && visibility != QWindow::Hidden;
  lifecycle->setApplicationState(inSight ? ApplicationState::active : ApplicationState::background);
}

}  // namespace duovella
