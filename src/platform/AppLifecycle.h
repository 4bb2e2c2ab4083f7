#pragma once
// The application's state (active, inactive, background) and its transitions. The app shell feeds
// it from the window's state; tests set it directly.

#include <QObject>

namespace duovella {

enum class ApplicationState { active, inactive, background };

class AppLifecycle : public QObject {
  Q_OBJECT
 public:
  explicit AppLifecycle(ApplicationState initial = ApplicationState::active, QObject* parent = nullptr);

  ApplicationState applicationState() const { return state_; }
  bool isActive() const { return state_ == ApplicationState::active; }

  // Moves to `state`; setting the current state again changes nothing and signals nothing.
  void setApplicationState(ApplicationState state);

 Q_SIGNALS:
  void applicationStateChanged(duovella::ApplicationState state);
  void didBecomeActive();
  void didEnterBackground();

 private:
  ApplicationState state_;
};

}  // namespace duovella
