#pragma once
// The program's entry: prepares the services that must exist before a notification answer or a
// background launch can arrive, shows the one window with the root screen, applies the chosen
// colour scheme and reacts to the scene's phases.

#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>
#include <optional>

#include "model/ColorScheme.h"
#include "platform/AppLifecycle.h"

class QQmlApplicationEngine;
class QQuickWindow;
class QWindow;

namespace duovella {

class AppServices;
class UiContext;

class DuovellaApp : public QObject {
  Q_OBJECT
 public:
  static constexpr int kDefaultWidth = 393;
  static constexpr int kDefaultHeight = 852;

  // Runs the initializer: the care service, the background refresh registration and, when live
  // health data was chosen before, the health observers.
  DuovellaApp(AppServices& services, UiContext& ui, QObject* parent = nullptr);
  ~DuovellaApp() override;

  // The scheme an appearance text asks for: dark, light, or none (follow the system) for
  // "跟随系统" and any other text.
  static std::optional<ColorScheme> preferredColorScheme(const QString& appearanceRaw);
  // The scheme drawn now: the preference, else the system's.
  ColorScheme effectiveColorScheme() const;

  // Loads the window scene into `engine` with `title`; returns the window (owned by the engine).
  QQuickWindow* showWindow(QQmlApplicationEngine& engine, const QString& title);
  // Derives the scene phase from a window's state: shown and not minimised is active, focused or
  // not (a person still sees it); minimised or hidden is the background. Inactive is left to the
  // start, before a window is followed.
  void followWindow(QWindow& window);

 private:
  void applyColorScheme();
  void onPhaseChanged(ApplicationState phase);
  void updatePhaseFromWindow();

  AppServices& services_;
  UiContext& ui_;
  QPointer<QWindow> window_;
};

}  // namespace duovella
