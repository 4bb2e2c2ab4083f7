#pragma once
// The app-wide object of one window's QML engine, as the singleton `App`: the view model (made when
// the root screen first asks for it), its operation starters, the observed preferences and the
// care service. It owns the other parts a screen imports by name (Theme, Motion, Clock, Haptics),
// one of each per engine, so two phones in one test process each have their own.

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <functional>
#include <memory>

#include "model/ColorScheme.h"
#include "services/CareNotificationService.h"
#include "ui/shell/UiSettings.h"
#include "ui/shell/ViewModelActions.h"
#include "viewmodel/DashboardViewModel.h"

class QQmlEngine;
class QJSEngine;

namespace duovella {

class AppServices;
class Motion;
class ScreenClock;
class ScreenHaptics;
class Theme;
struct Platform;

class UiContext : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(App)
  QML_SINGLETON
  Q_PROPERTY(duovella::DashboardViewModel* viewModel READ viewModel CONSTANT FINAL)
  Q_PROPERTY(duovella::ViewModelActions* actions READ actions CONSTANT FINAL)
  Q_PROPERTY(duovella::UiSettings* settings READ settings CONSTANT FINAL)
  Q_PROPERTY(duovella::CareNotificationService* careService READ careService CONSTANT FINAL)

 public:
  using ViewModelFactory = std::function<std::unique_ptr<DashboardViewModel>(AppServices&)>;

  // `makeViewModel` builds the one view model when the root screen first asks (by default with the
  // REST backend of the build settings).
  explicit UiContext(AppServices& services, ViewModelFactory makeViewModel = {}, QObject* parent = nullptr);
  ~UiContext() override;

  // Makes this context the `App` of `engine`; call before loading any QML into it.
  void install(QQmlEngine& engine);
  static UiContext* create(QQmlEngine* engine, QJSEngine*);
  static UiContext* of(QQmlEngine& engine);
  // The part of type T (Theme, Motion, ScreenClock, ScreenHaptics) of the context installed on
  // `engine`, for the parts' QML singletons.
  template <typename T>
  static T* partOf(QQmlEngine* engine);

  AppServices& services() const { return services_; }
  Platform& platform() const;
  DashboardViewModel* viewModel();
  bool hasViewModel() const { return viewModel_ != nullptr; }
  ViewModelActions* actions();
  UiSettings* settings() const { return settings_.get(); }
  CareNotificationService* careService() const;

  Theme* theme() const { return theme_.get(); }
  Motion* motion() const { return motion_.get(); }
  ScreenClock* clock() const { return clock_.get(); }
  ScreenHaptics* haptics() const { return haptics_.get(); }

  ColorScheme colorScheme() const;
  void setColorScheme(ColorScheme scheme);

 private:
  AppServices& services_;
  ViewModelFactory makeViewModel_;
  std::unique_ptr<UiSettings> settings_;
  std::unique_ptr<Theme> theme_;
  std::unique_ptr<Motion> motion_;
  std::unique_ptr<ScreenClock> clock_;
  std::unique_ptr<ScreenHaptics> haptics_;
  std::unique_ptr<DashboardViewModel> viewModel_;
  std::unique_ptr<ViewModelActions> actions_;
};

}  // namespace duovella
