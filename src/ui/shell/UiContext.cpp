/*
 * Builds one engine's UI parts from the app services and serves them to QML. The small parts exist
 * from construction on, while the view model and its actions wait for their first request. The
 * context travels as a property on the engine: `install` stores it, `of` reads it back, and
 * `create` and `partOf` rely on that lookup, so installation has to come before QML resolves these
 * singletons.
 */
#include "ui/shell/UiContext.h"

#include <QJSEngine>
#include <QQmlEngine>
#include <QtDebug>
#include <type_traits>

#include "platform/Platform.h"
#include "services/AppServices.h"
#include "services/CareNotificationService.h"
#include "ui/kit/Motion.h"
#include "ui/kit/Theme.h"
#include "ui/shell/ScreenClock.h"
#include "ui/shell/ScreenHaptics.h"
#include "ui/shell/UiSettings.h"
#include "ui/shell/ViewModelActions.h"
#include "viewmodel/DashboardViewModel.h"

namespace duovella {

namespace {
constexpr auto kEngineProperty = "_duovellaUiContext";
}  // namespace

UiContext::UiContext(AppServices& services, ViewModelFactory makeViewModel, QObject* parent)
    : QObject(parent),
      services_(services),
      makeViewModel_(std::move(makeViewModel)),
      settings_(std::make_unique<UiSettings>(*services.platform().preferences)),
      theme_(std::make_unique<Theme>(nullptr)),
      motion_(std::make_unique<Motion>(services.platform())),
      clock_(std::make_unique<ScreenClock>(*services.platform().clock)),
      haptics_(std::make_unique<ScreenHaptics>(services.platform().haptics)) {
  // `viewModel` calls the factory without a check, and calling an empty std::function throws, so
  // the default is filled in here.
  if (!makeViewModel_) {
    makeViewModel_ = [](AppServices& app) { return std::make_unique<DashboardViewModel>(app); };
  }
}

UiContext::~UiContext() = default;

void UiContext::install(QQmlEngine& engine) {
  engine.setProperty(kEngineProperty, QVariant::fromValue(static_cast<QObject*>(this)));
}

UiContext* UiContext::of(QQmlEngine& engine) {
  // Without an installed context the property is an invalid variant, which yields null here;
  // `create` turns that into a fatal error.
  return qobject_cast<UiContext*>(engine.property(kEngineProperty).value<QObject*>());
}

UiContext* UiContext::create(QQmlEngine* engine, QJSEngine*) {
  UiContext* context = engine ? of(*engine) : nullptr;
  if (!context) {
    qFatal("The Duovella QML module needs a UiContext installed on its engine before it is loaded.");
  }
  QJSEngine::setObjectOwnership(context, QJSEngine::CppOwnership);
  return context;
}

template <typename T>
T* UiContext::partOf(QQmlEngine* engine) {
  UiContext* context = create(engine, nullptr);
  T* part = nullptr;
  // `if constexpr` discards the assignments for the other types, which would not compile against
  // `T*`. A new part needs a line here and an instantiation below; without the line `part` stays
  // null.
  if constexpr (std::is_same_v<T, Theme>) part = context->theme();
  if constexpr (std::is_same_v<T, Motion>) part = context->motion();
  if constexpr (std::is_same_v<T, ScreenClock>) part = context->clock();
  if constexpr (std::is_same_v<T, ScreenHaptics>) part = context->haptics();
  // The context owns its parts; QML must never delete them.
  QJSEngine::setObjectOwnership(part, QJSEngine::CppOwnership);
  return part;
}
template Theme* UiContext::partOf<Theme>(QQmlEngine*);
template Motion* UiContext::partOf<Motion>(QQmlEngine*);
template ScreenClock* UiContext::partOf<ScreenClock>(QQmlEngine*);
template ScreenHaptics* UiContext::partOf<ScreenHaptics>(QQmlEngine*);

Platform& UiContext::platform() const { return services_.platform(); }

DashboardViewModel* UiContext::viewModel() {
  if (!viewModel_) {
    viewModel_ = makeViewModel_(services_);
    QJSEngine::setObjectOwnership(viewModel_.get(), QJSEngine::CppOwnership);
  }
  return viewModel_.get();
}

ViewModelActions* UiContext::actions() {
  if (!actions_) {
    // Calling `viewModel()` builds the view model if nobody has asked for it yet.
    actions_ = std::make_unique<ViewModelActions>(*viewModel(), services_.careNotifications(),
                                                  services_.platform().notifications);
    QJSEngine::setObjectOwnership(actions_.get(), QJSEngine::CppOwnership);
  }
  return actions_.get();
}

CareNotificationService* UiContext::careService() const {
  auto* service = &services_.careNotifications();
  QJSEngine::setObjectOwnership(service, QJSEngine::CppOwnership);
  return service;
}

ColorScheme UiContext::colorScheme() const { return theme_->scheme(); }

void UiContext::setColorScheme(ColorScheme scheme) { theme_->setScheme(scheme); }

}  // namespace duovella
