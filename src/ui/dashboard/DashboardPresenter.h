#pragma once
// What the dashboard root screen derives from the view model and the play it runs on the stage:
// which screen the root shows, whose snapshot is on screen with its tint, the stage's partner,
// the mascot taps, pokes and catches with each mascot's squish and heart bursts (timed on the
// project's clock), and the fixed colours and poses of the top bar, the stage and the heart.

#include <QtQml/qqmlregistration.h>

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>
#include <optional>

#include "model/VitalSnapshot.h"
#include "platform/Instant.h"
#include "ui/dashboard/CareAction.h"
#include "ui/dashboard/DashboardLayout.h"
#include "ui/dashboard/stage/StageSide.h"
#include "ui/kit/MascotStyles.h"
#include "viewmodel/DashboardViewModel.h"

namespace duovella {

class Clock;
class Haptics;
class UiContext;

class DashboardPresenter : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(duovella::DashboardViewModel* viewModel READ viewModel WRITE setViewModel NOTIFY viewModelChanged FINAL)
  Q_PROPERTY(bool setupCompleted READ setupCompleted WRITE setSetupCompleted NOTIFY rootScreenChanged FINAL)
  Q_PROPERTY(duovella::DashboardPresenter::RootScreen rootScreen READ rootScreen NOTIFY rootScreenChanged FINAL)
  Q_PROPERTY(bool isPartnerFocused READ isPartnerFocused NOTIFY shownChanged FINAL)
  // The animation of the change reaching the screen right now: a mascot tap's focus switch
  // (spring 0.22 s, damping 0.85) or a change the view model announces (its spring or ease-out).
  // What follows such a change moves along it; other changes show at once. Between changes the
  // curve stays that of the last one.
  Q_PROPERTY(bool changeAnimates READ changeAnimates NOTIFY changeAnimationChanged FINAL)
  Q_PROPERTY(bool changeIsSpring READ changeIsSpring NOTIFY changeAnimationChanged FINAL)
  // A spring's response, or the ease-out's length, in seconds.
  Q_PROPERTY(double changeSeconds READ changeSeconds NOTIFY changeAnimationChanged FINAL)
  Q_PROPERTY(double changeDampingFraction READ changeDampingFraction NOTIFY changeAnimationChanged FINAL)
  // A change animating along a spring right now: what follows it moves along that spring.
  Q_PROPERTY(bool springChange READ springChange NOTIFY changeAnimationChanged FINAL)
  Q_PROPERTY(duovella::VitalSnapshot shownSnapshot READ shownSnapshot NOTIFY shownChanged FINAL)
  Q_PROPERTY(duovella::MascotStyles::Style shownStyle READ shownStyle NOTIFY shownChanged FINAL)
  Q_PROPERTY(QColor themeTint READ themeTint NOTIFY shownChanged FINAL)
  Q_PROPERTY(duovella::VitalSnapshot stagePartnerSnapshot READ stagePartnerSnapshot NOTIFY shownChanged FINAL)
  // The view model's location permission as the weather bar takes it (a LocationAuthorizationStatus value).
  Q_PROPERTY(int locationAuthStatus READ locationAuthStatus NOTIFY locationAuthStatusChanged FINAL)
  Q_PROPERTY(duovella::StageSide* meSide READ meSide CONSTANT FINAL)
  Q_PROPERTY(duovella::StageSide* partnerSide READ partnerSide CONSTANT FINAL)
  Q_PROPERTY(QColor dotColor READ dotColor CONSTANT FINAL)
  Q_PROPERTY(QColor receiptSymbolColor READ receiptSymbolColor CONSTANT FINAL)
  Q_PROPERTY(QColor settingsStrokeColor READ settingsStrokeColor CONSTANT FINAL)
  Q_PROPERTY(QColor toastTextColor READ toastTextColor CONSTANT FINAL)
  Q_PROPERTY(double squishScaleX READ squishScaleX CONSTANT FINAL)
  Q_PROPERTY(double squishScaleY READ squishScaleY CONSTANT FINAL)

 public:
  enum RootScreen { Setup, Gate, Dashboard };
  Q_ENUM(RootScreen)

  // The spring an animated change of a squish flag moves along.
  struct Spring {
    double response;
    double dampingFraction;
  };
  static constexpr double kDoubleTapSeconds = 0.42;
  static constexpr Spring kFocusSpring{0.22, 0.85};
  static constexpr Spring kPokeSquishIn{0.15, 0.42};
  static constexpr Spring kPokeSquishOut{0.34, 0.45};
  static constexpr Spring kCatchSquishIn{0.16, 0.46};
  static constexpr Spring kCatchSquishOut{0.32, 0.5};

  explicit DashboardPresenter(QObject* parent = nullptr);

  DashboardViewModel* viewModel() const { return viewModel_; }
  void setViewModel(DashboardViewModel* viewModel);
  bool setupCompleted() const { return setupCompleted_; }
  void setSetupCompleted(bool value);
  // For use outside QML; inside it the clock of the engine's `App` is used.
  void setClock(Clock* clock) { clock_ = clock; }

  RootScreen rootScreen() const;
  bool isPartnerFocused() const;
  bool changeAnimates() const { return changeAnimates_; }
  bool changeIsSpring() const { return changeCurve_ == DashboardViewModel::ChangeCurve::spring; }
  double changeSeconds() const { return changeSeconds_; }
  double changeDampingFraction() const { return changeDamping_; }
  bool springChange() const { return changeAnimates_ && changeIsSpring(); }
  VitalSnapshot shownSnapshot() const;
  MascotStyles::Style shownStyle() const;
  QColor themeTint() const;
  VitalSnapshot stagePartnerSnapshot() const;
  int locationAuthStatus() const;
  StageSide* meSide() { return &meSide_; }
  StageSide* partnerSide() { return &partnerSide_; }
  StageSide& side(DashboardViewModel::FocusedPerson person);
  QColor dotColor() const;
  QColor receiptSymbolColor() const;
  QColor settingsStrokeColor() const;
  QColor toastTextColor() const;
  static constexpr double squishScaleX() { return 1.24; }
  static constexpr double squishScaleY() { return 0.76; }
  // The timelines of a poke and of a catch, in seconds from their start.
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
  // The emoji a care gesture's catch floats over the partner; empty for a value outside the enumeration.
  Q_INVOKABLE QString catchEmoji(duovella::CareAction::Action action) const;
  Q_INVOKABLE QString relativeSyncText(const duovella::VitalSnapshot& snapshot) const;

  // A tap on `person`'s mascot: focuses that person, then pokes when it is a quick second tap,
  // else plays the light tap haptic.
  Q_INVOKABLE void tapMascot(duovella::DashboardViewModel::FocusedPerson person);
  // The view model's poke of `person`, a fresh burst over that mascot and its squish.
  Q_INVOKABLE void poke(duovella::DashboardViewModel::FocusedPerson person);
  // The partner's mascot catching a care gesture just sent; nothing with reduce motion on.
  Q_INVOKABLE void playCatch(duovella::CareAction::Action action);

 Q_SIGNALS:
  void viewModelChanged();
  void rootScreenChanged();
  void shownChanged();
  void locationAuthStatusChanged();
  void changeAnimationChanged();

 private:
  UiContext* context() const;
  Clock* clock() const;
  Instant now() const;
  void impact(double intensity) const;
  bool reduceMotion() const;
  std::optional<VitalSnapshot> connectedPartner() const;
  void beginAnimatedChange(DashboardViewModel::ChangeCurve curve, double seconds, double dampingFraction);
  void endAnimatedChange();

  QPointer<DashboardViewModel> viewModel_;
  bool setupCompleted_ = false;
  bool changeAnimates_ = false;
  DashboardViewModel::ChangeCurve changeCurve_ = DashboardViewModel::ChangeCurve::spring;
  double changeSeconds_ = kFocusSpring.response;
  double changeDamping_ = kFocusSpring.dampingFraction;
  Clock* clock_ = nullptr;
  std::optional<double> lastTapMe_;
  std::optional<double> lastTapPartner_;
  StageSide meSide_;
  StageSide partnerSide_;
};

}  // namespace duovella
