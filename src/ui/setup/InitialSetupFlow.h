#pragma once
// The first-run setup's state and what its buttons do: the prefill from the stored profile and
// permissions, the profile saved on every tap of the main button, the two permission requests of
// its rows, and the finish sequence, which asks for what is still missing once and then completes
// the setup whatever the answers were.

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

#include "services/CareNotificationService.h"
#include "ui/kit/MascotStyles.h"
#include "ui/shell/ViewModelActions.h"
#include "viewmodel/DashboardViewModel.h"

namespace duovella {

class InitialSetupFlow : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(duovella::DashboardViewModel* viewModel READ viewModel WRITE setViewModel NOTIFY viewModelChanged FINAL)
  Q_PROPERTY(duovella::ViewModelActions* actions READ actions WRITE setActions NOTIFY actionsChanged FINAL)
  Q_PROPERTY(duovella::CareNotificationService* careService READ careService WRITE setCareService NOTIFY
                 careServiceChanged FINAL)
  // 0 while the style and nickname are picked, 1 once the permissions show; never back.
  Q_PROPERTY(int step READ step NOTIFY stepChanged FINAL)
  // The chosen style, highlighted in the grid.
  Q_PROPERTY(duovella::MascotStyles::Style selectedStyle READ selectedStyle WRITE setSelectedStyle NOTIFY
                 selectedStyleChanged FINAL)
  Q_PROPERTY(bool healthGranted READ healthGranted WRITE setHealthGranted NOTIFY healthGrantedChanged FINAL)
  Q_PROPERTY(bool notificationGranted READ notificationGranted WRITE setNotificationGranted NOTIFY
                 notificationGrantedChanged FINAL)
  Q_PROPERTY(bool isFinishingPermissions READ isFinishingPermissions NOTIFY isFinishingPermissionsChanged FINAL)

 public:
  explicit InitialSetupFlow(QObject* parent = nullptr);

  DashboardViewModel* viewModel() const { return viewModel_; }
  void setViewModel(DashboardViewModel* viewModel);
  ViewModelActions* actions() const { return actions_; }
  void setActions(ViewModelActions* actions);
  CareNotificationService* careService() const { return careService_; }
  void setCareService(CareNotificationService* careService);

  int step() const { return step_; }
  MascotStyles::Style selectedStyle() const { return selectedStyle_; }
  void setSelectedStyle(MascotStyles::Style style);
  bool healthGranted() const { return healthGranted_; }
  void setHealthGranted(bool granted);
  bool notificationGranted() const { return notificationGranted_; }
  void setNotificationGranted(bool granted);
  bool isFinishingPermissions() const { return finishing_; }

  // Fills the state from the stored profile and the permissions already granted, and returns what
  // the nickname field opens with.
  Q_INVOKABLE QString prefill();
  // Saves the typed nickname (trimmed, the default name when empty) with the chosen style.
  Q_INVOKABLE void saveProfile(const QString& nickname);
  // The main button: saves the profile, then moves to the permissions or, there, finishes.
  Q_INVOKABLE void advance(const QString& nickname);
  // The health row: a visible connect, after which the row shows as done whatever its outcome.
  Q_INVOKABLE void connectHealth();
  // The notification row: asks, and shows the answer.
  Q_INVOKABLE void requestNotifications();
  // Asks silently for health data and then for notifications, each only when not yet granted, and
  // completes the setup. Runs once at a time.
  Q_INVOKABLE void finish();

 Q_SIGNALS:
  void viewModelChanged();
  void actionsChanged();
  void careServiceChanged();
  void stepChanged();
  void selectedStyleChanged();
  void healthGrantedChanged();
  void notificationGrantedChanged();
  void isFinishingPermissionsChanged();
  // The finish sequence has ended; the root screen sets its setup-completed flag.
  void setupCompleted();

 private:
  // Asks for notifications and then runs `then` with this flow still alive.
  void askForNotifications(std::function<void()> then);
  void finishNotifications();
  void completeFinish();
  void setFinishing(bool finishing);

  QPointer<DashboardViewModel> viewModel_;
  QPointer<ViewModelActions> actions_;
  QPointer<CareNotificationService> careService_;
  MascotStyles::Style selectedStyle_ = MascotStyles::Cloud;
  int step_ = 0;
  bool healthGranted_ = false;
  bool notificationGranted_ = false;
  bool finishing_ = false;
};

}  // namespace duovella
