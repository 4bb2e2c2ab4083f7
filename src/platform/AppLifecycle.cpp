/*
 * Stores the new state before signalling, so slots that query it see the new value; the general
 * signal precedes the specific one, and inactive has none.
 */
#include "platform/AppLifecycle.h"

namespace duovella {

AppLifecycle::AppLifecycle(ApplicationState initial, QObject* parent) : QObject(parent), state_(initial) {}

void AppLifecycle::setApplicationState(ApplicationState state) {
  if (state == state_) return;
  state_ = state;
  Q_EMIT applicationStateChanged(state);
  if (state == ApplicationState::active) Q_EMIT didBecomeActive();
  if (state == ApplicationState::background) Q_EMIT didEnterBackground();
}

}  // namespace duovella
