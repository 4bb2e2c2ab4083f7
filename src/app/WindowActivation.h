#pragma once
// Brings the one window to the front when something outside it asks: a later launch on the same
// profile, or a click on one of the app's notifications.

#include <QObject>
#include <QPointer>
#include <QWindow>

namespace duovella {

class NotificationCenter;
class SingleInstance;

class WindowActivation : public QObject {
  Q_OBJECT
 public:
  explicit WindowActivation(QWindow& window, QObject* parent = nullptr);

  void follow(SingleInstance& instance);
  void follow(NotificationCenter& notifications);

  // Shows the window (no longer minimised), raises it and asks for the focus.
  void bringToFront();

 private:
  QPointer<QWindow> window_;
};

}  // namespace duovella
