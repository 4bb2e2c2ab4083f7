/*
 * Routes both outside requests, a second launch and an opened notification, into bringToFront(),
 * which works on a guarded pointer to the window.
 */
#include "app/WindowActivation.h"

#include <cstdio>

#include "platform/NotificationCenter.h"
#include "platform/SingleInstance.h"

namespace duovella {

WindowActivation::WindowActivation(QWindow& window, QObject* parent) : QObject(parent), window_(&window) {}

void WindowActivation::follow(SingleInstance& instance) {
  connect(&instance, &SingleInstance::activationRequested, this, [this]() {
    std::fputs("Tevi: a second launch on this profile asked for the window.\n", stderr);
    bringToFront();
  });
}

void WindowActivation::follow(NotificationCenter& notifications) {
  connect(&notifications, &NotificationCenter::openedFromNotification, this, &WindowActivation::bringToFront);
}

void WindowActivation::bringToFront() {
  // The window may be destroyed before this object, and a late request then does nothing.
  if (!window_) return;
  // A hidden window keeps its minimised state and would come back minimised.
  window_->setWindowStates(window_->windowStates() & ~Qt::WindowMinimized);
  // Shown before raising and asking for focus, which need a visible window.
  window_->show();
  window_->raise();
  window_->requestActivate();
}

}  // namespace duovella
