#pragma once
// What the pairing gate does, for its QML to call and bind to: the registration in the own waiting
// room (then the weather) each time the gate comes on screen, the copy button (pasteboard, the
// copied label, a light haptic, and the bind unless already paired to that code), the code refresh
// and the two ways of joining the partner's room.

#include <QtQml/qqmlparserstatus.h>
#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QPointer>
#include <QString>

#include "ui/shell/ScreenHaptics.h"
#include "ui/shell/ScreenPasteboard.h"
#include "ui/shell/TaskHandle.h"
#include "ui/shell/ViewModelActions.h"
#include "viewmodel/DashboardViewModel.h"

namespace duovella {

class PairingGateActions : public QObject, public QQmlParserStatus {
  Q_OBJECT
  QML_ELEMENT
  Q_INTERFACES(QQmlParserStatus)
  Q_PROPERTY(duovella::DashboardViewModel* viewModel READ viewModel WRITE setViewModel NOTIFY viewModelChanged FINAL)
  Q_PROPERTY(duovella::ViewModelActions* actions READ actions WRITE setActions NOTIFY actionsChanged FINAL)
  Q_PROPERTY(duovella::ScreenPasteboard* pasteboard READ pasteboard WRITE setPasteboard NOTIFY pasteboardChanged FINAL)
  Q_PROPERTY(duovella::ScreenHaptics* haptics READ haptics WRITE setHaptics NOTIFY hapticsChanged FINAL)
  // The gate is on screen: each change to true registers the phone in its own waiting room, a
  // change to false cancels what that started.
  Q_PROPERTY(bool shown READ shown WRITE setShown NOTIFY shownChanged FINAL)
  // The own code was copied; only the refresh button sets it back.
  Q_PROPERTY(bool copied READ copied NOTIFY copiedChanged FINAL)

 public:
  explicit PairingGateActions(QObject* parent = nullptr);
  ~PairingGateActions() override;

  DashboardViewModel* viewModel() const { return viewModel_; }
  void setViewModel(DashboardViewModel* viewModel);
  ViewModelActions* actions() const { return actions_; }
  void setActions(ViewModelActions* actions);
  ScreenPasteboard* pasteboard() const { return pasteboard_; }
  void setPasteboard(ScreenPasteboard* pasteboard);
  ScreenHaptics* haptics() const { return haptics_; }
  void setHaptics(ScreenHaptics* haptics);
  bool shown() const { return shown_; }
  void setShown(bool shown);
  bool copied() const { return copied_; }

  // Puts `code` (as the gate shows it) on the pasteboard, marks it copied, plays a light haptic
  // and, unless the profile is already paired to exactly that code, registers the phone in that
  // room silently, so that it waits there before the partner types the code.
  Q_INVOKABLE void copyCode(const QString& code);
  // "换一个": the label returns to its first face and the view model draws a new code.
  Q_INVOKABLE void refreshCode();
  // The join button: binds to the field's text as typed (the button is enabled only when it may).
  Q_INVOKABLE void join(const QString& typed);
  // The return key: binds to the trimmed text only when it may be sent; true when it was.
  Q_INVOKABLE bool joinFromReturnKey(const QString& typed);

  void classBegin() override;
  void componentComplete() override;

 Q_SIGNALS:
  void viewModelChanged();
  void actionsChanged();
  void pasteboardChanged();
  void hapticsChanged();
  void shownChanged();
  void copiedChanged();

 private:
  void appear();
  void disappear();
  void setCopied(bool copied);

  QPointer<DashboardViewModel> viewModel_;
  QPointer<ViewModelActions> actions_;
  QPointer<ScreenPasteboard> pasteboard_;
  QPointer<ScreenHaptics> haptics_;
  bool shown_ = false;
  bool copied_ = false;
  // False from QML's classBegin() until its componentComplete(), so that the registration waits
  // for every property to be set.
  bool complete_ = true;
  QPointer<TaskHandle> registration_;
  QPointer<TaskHandle> weather_;
};

}  // namespace duovella
