#pragma once
// What the dashboard root screen derives from the view model: which screen the root shows, whose
// snapshot is on screen with its tint and title, the stage's partner, the mascot tap rule and the
// fixed colours and poses of the top bar, the stage and the heart.

#include <QtQml/qqmlregistration.h>

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>
#include <optional>

#include "model/VitalSnapshot.h"
#include "platform/Instant.h"
#include "ui/dashboard/DashboardLayout.h"
#include "ui/kit/MascotStyles.h"
#include "viewmodel/DashboardViewModel.h"

namespace duovella {

class Clock;

class DashboardPresenter : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(duovella::DashboardViewModel* viewModel READ viewModel WRITE setViewModel NOTIFY viewModelChanged)
  Q_PROPERTY(bool setupCompleted READ setupCompleted WRITE setSetupCompleted NOTIFY rootScreenChanged)
  // "setup", "dashboard" or "gate".
  Q_PROPERTY(QString rootScreen READ rootScreen NOTIFY rootScreenChanged)
  Q_PROPERTY(bool isPartnerFocused READ isPartnerFocused NOTIFY shownChanged)
  Q_PROPERTY(duovella::VitalSnapshot shownSnapshot READ shownSnapshot NOTIFY shownChanged)
  Q_PROPERTY(duovella::MascotStyles::Style shownStyle READ shownStyle NOTIFY shownChanged)
  Q_PROPERTY(QColor themeTint READ themeTint NOTIFY shownChanged)
  Q_PROPERTY(QString headerTitle READ headerTitle NOTIFY shownChanged)
  Q_PROPERTY(duovella::VitalSnapshot stagePartnerSnapshot READ stagePartnerSnapshot NOTIFY shownChanged)
  // The two sides as QML passes them (DashboardViewModel.FocusedPerson values).
  Q_PROPERTY(int me READ mePerson CONSTANT)
  Q_PROPERTY(int partner READ partnerPerson CONSTANT)
  Q_PROPERTY(QColor dotColor READ dotColor CONSTANT)
  Q_PROPERTY(QColor receiptSymbolColor READ receiptSymbolColor CONSTANT)
  Q_PROPERTY(QColor settingsStrokeColor READ settingsStrokeColor CONSTANT)
  Q_PROPERTY(QColor toastTextColor READ toastTextColor CONSTANT)
  Q_PROPERTY(double squishScaleX READ squishScaleX CONSTANT)
  Q_PROPERTY(double squishScaleY READ squishScaleY CONSTANT)
  // The timelines of a poke and of a catch, in seconds from their start.
  Q_PROPERTY(double pokeSquishEnds READ pokeSquishEnds CONSTANT)
  Q_PROPERTY(double pokeBurstEnds READ pokeBurstEnds CONSTANT)
  Q_PROPERTY(double catchStarts READ catchStarts CONSTANT)
  Q_PROPERTY(double catchSquishEnds READ catchSquishEnds CONSTANT)
  Q_PROPERTY(double catchBurstEnds READ catchBurstEnds CONSTANT)

 public:
  static constexpr double kDoubleTapSeconds = 0.42;

  explicit DashboardPresenter(QObject* parent = nullptr);

  DashboardViewModel* viewModel() const { return viewModel_; }
  void setViewModel(DashboardViewModel* viewModel);
  bool setupCompleted() const { return setupCompleted_; }
  void setSetupCompleted(bool value);
  // For use outside QML; inside it the clock of the engine's `App` is used.
  void setClock(Clock* clock) { clock_ = clock; }

  QString rootScreen() const;
  bool isPartnerFocused() const;
  VitalSnapshot shownSnapshot() const;
  MascotStyles::Style shownStyle() const;
  QColor themeTint() const;
  QString headerTitle() const;
  VitalSnapshot stagePartnerSnapshot() const;
  static constexpr int mePerson() { return int(DashboardViewModel::FocusedPerson::me); }
  static constexpr int partnerPerson() { return int(DashboardViewModel::FocusedPerson::partner); }
  QColor dotColor() const;
  QColor receiptSymbolColor() const;
  QColor settingsStrokeColor() const;
  QColor toastTextColor() const;
  static constexpr double squishScaleX() { return 1.24; }
  static constexpr double squishScaleY() { return 0.76; }
  static constexpr double pokeSquishEnds() { return 0.135; }
  static constexpr double pokeBurstEnds() { return 0.135 + 0.95; }
  static constexpr double catchStarts() { return 0.14; }
  static constexpr double catchSquishEnds() { return 0.14 + 0.14; }
  static constexpr double catchBurstEnds() { return 0.14 + 0.14 + 0.8; }

  Q_INVOKABLE duovella::DashboardLayout layoutFor(double height) const;
  // Records a tap on `person`'s mascot at `now` (seconds on the project's clock); true when it
  // comes within the double-tap window of that mascot's previous tap, so it pokes.
  Q_INVOKABLE bool registerMascotTap(duovella::DashboardViewModel::FocusedPerson person, double now);
  // The turn of a squishing mascot, in degrees (clockwise positive).
  Q_INVOKABLE double squishTiltDegrees(duovella::DashboardViewModel::FocusedPerson person) const;
  // The heart's scale at `beatPhase` (0 = rest end, 1 = beat end of the pulse).
  Q_INVOKABLE double heartScale(bool reduceMotion, bool sceneActive, double beatPhase) const;
  // The emoji a care gesture's catch floats over the partner; empty for an unknown gesture.
  Q_INVOKABLE QString catchEmoji(const QString& actionRawValue) const;
  Q_INVOKABLE QString relativeSyncText(const duovella::VitalSnapshot& snapshot) const;

 Q_SIGNALS:
  void viewModelChanged();
  void rootScreenChanged();
  void shownChanged();

 private:
  Instant now() const;
  std::optional<VitalSnapshot> connectedPartner() const;

  QPointer<DashboardViewModel> viewModel_;
  bool setupCompleted_ = false;
  Clock* clock_ = nullptr;
  std::optional<double> lastTapMe_;
  std::optional<double> lastTapPartner_;
};

}  // namespace duovella
