/*
 * Turns the view model's state into what the dashboard shows and runs the timed mascot play. View
 * model signals are forwarded as this object's own change signals, and the getters compute their
 * values afresh when bindings read them again. Focus changes are bracketed by a begin and an end
 * call that publish the animation curve. Pokes and catches change a StageSide at once or through
 * callbacks on the clock, which comes from setClock or else from the engine's context.
 */
#include "ui/dashboard/DashboardPresenter.h"

#include <QQmlEngine>
#include <memory>

#include "model/MascotAvatarStyle.h"
#include "platform/Clock.h"
#include "platform/Haptics.h"
#include "platform/Platform.h"
#include "ui/dashboard/MetricText.h"
#include "ui/dashboard/dock/CareDockPresentation.h"
#include "ui/kit/Motion.h"
#include "ui/kit/QtColor.h"
#include "ui/shell/UiContext.h"

namespace duovella {

using FocusedPerson = DashboardViewModel::FocusedPerson;

DashboardPresenter::DashboardPresenter(QObject* parent) : QObject(parent) {}

void DashboardPresenter::setViewModel(DashboardViewModel* viewModel) {
  if (viewModel_ == viewModel) return;
  // Without this the previous view model would go on triggering updates here after being replaced.
  if (viewModel_) disconnect(viewModel_, nullptr, this, nullptr);
  viewModel_ = viewModel;
  if (viewModel_) {
    connect(viewModel_, &DashboardViewModel::focusedPersonChanged, this, &DashboardPresenter::shownChanged);
    connect(viewModel_, &DashboardViewModel::mySnapshotChanged, this, &DashboardPresenter::shownChanged);
    connect(viewModel_, &DashboardViewModel::partnerCloudStateChanged, this, &DashboardPresenter::shownChanged);
    // The partner state decides both the snapshot on screen and the root screen, so it feeds two
    // signals.
    connect(viewModel_, &DashboardViewModel::partnerCloudStateChanged, this, &DashboardPresenter::rootScreenChanged);
    connect(viewModel_, &DashboardViewModel::locationAuthStatusChanged, this,
            &DashboardPresenter::locationAuthStatusChanged);
    connect(viewModel_, &DashboardViewModel::animatedChangeBegan, this, &DashboardPresenter::beginAnimatedChange);
    connect(viewModel_, &DashboardViewModel::animatedChangeEnded, this, &DashboardPresenter::endAnimatedChange);
  }
  // Emitted for a null view model too, since the derived values then fall back to their defaults.
  Q_EMIT viewModelChanged();
  Q_EMIT shownChanged();
  Q_EMIT rootScreenChanged();
  Q_EMIT locationAuthStatusChanged();
}

void DashboardPresenter::setSetupCompleted(bool value) {
  if (setupCompleted_ == value) return;
  setupCompleted_ = value;
  Q_EMIT rootScreenChanged();
}

// Setup comes first even when a partner is connected; without a view model a finished setup leads
// to the gate.
DashboardPresenter::RootScreen DashboardPresenter::rootScreen() const {
  if (!setupCompleted_) return Setup;
  if (viewModel_ && viewModel_->partnerCloudState().isConnected()) return Dashboard;
  return Gate;
}

// Null when this object was not created in a QML engine, so callers check it before use.
UiContext* DashboardPresenter::context() const {
  QQmlEngine* engine = qmlEngine(this);
  return engine ? UiContext::of(*engine) : nullptr;
}

Clock* DashboardPresenter::clock() const {
  if (clock_) return clock_;
  if (UiContext* ui = context()) return ui->platform().clock;
  return nullptr;
}

// Falls back to the system time in UTC when no clock is available.
Instant DashboardPresenter::now() const {
  if (Clock* c = clock()) return c->now();
  return Instant::fromDateTime(QDateTime::currentDateTimeUtc());
}

void DashboardPresenter::impact(double intensity) const {
  UiContext* ui = context();
  if (ui && ui->platform().haptics) ui->platform().haptics->impact(Haptics::ImpactStyle::light, intensity);
}

bool DashboardPresenter::reduceMotion() const {
  UiContext* ui = context();
  return ui && ui->motion() && ui->motion()->reduceMotion();
}

// Needs both a connected state and a partner in it. The name is cleaned on a copy, which leaves
// the view model's snapshot as it was.
std::optional<VitalSnapshot> DashboardPresenter::connectedPartner() const {
  if (!viewModel_) return std::nullopt;
  const PartnerCloudState& state = viewModel_->partnerCloudState();
  if (!state.isConnected() || !state.partner()) return std::nullopt;
  VitalSnapshot partner = *state.partner();
  partner.displayName = MetricText::partnerName(partner.displayName);
  return partner;
}

// A missing view model counts as partner focus. shownSnapshot relies on this: it reads the view
// model unchecked once the answer is false.
bool DashboardPresenter::isPartnerFocused() const {
  return !viewModel_ || viewModel_->focusedPerson() == FocusedPerson::partner;
}

VitalSnapshot DashboardPresenter::shownSnapshot() const {
  if (!isPartnerFocused()) return viewModel_->mySnapshot();
  return stagePartnerSnapshot();
}

// A demo partner fills the stage while none is connected, so the getters built on this always have
// a snapshot.
VitalSnapshot DashboardPresenter::stagePartnerSnapshot() const {
  return connectedPartner().value_or(VitalSnapshot::demoPartnerNeva(now()));
}

MascotStyles::Style DashboardPresenter::shownStyle() const {
  return MascotStyles::styleOf(shownSnapshot().avatarEmoji);
}

QColor DashboardPresenter::themeTint() const {
  return toQColor(MascotAvatarStyle::from(shownSnapshot().avatarEmoji).primaryTint());
}

int DashboardPresenter::locationAuthStatus() const {
  return int(viewModel_ ? viewModel_->locationAuthStatus() : LocationAuthorizationStatus::notDetermined);
}

StageSide& DashboardPresenter::side(FocusedPerson person) {
  return person == FocusedPerson::me ? meSide_ : partnerSide_;
}

QColor DashboardPresenter::dotColor() const { return toQColor(Rgba{0.2, 0.78, 0.52, 1}); }

QColor DashboardPresenter::receiptSymbolColor() const { return toQColor(Rgba{0.2, 0.72, 0.48, 1}); }

QColor DashboardPresenter::settingsStrokeColor() const { return toQColor(Rgba{1, 1, 1, 0.35}); }

QColor DashboardPresenter::toastTextColor() const { return toQColor(Rgba::white()); }

DashboardLayout DashboardPresenter::layoutFor(double height) const { return DashboardLayout::forHeight(height); }

bool DashboardPresenter::registerMascotTap(FocusedPerson person, double now) {
  std::optional<double>& last = person == FocusedPerson::me ? lastTapMe_ : lastTapPartner_;
  // A clock that went backwards counts as within the window.
  const bool pokes = last && now - *last < kDoubleTapSeconds;
  // Recorded after a poke as well, so taps at 10.0, 10.3 and 10.6 seconds poke on the second and
  // again on the third. Each mascot has its own last tap, so alternating between the two does not
  // poke.
  last = now;
  return pokes;
}

double DashboardPresenter::squishTiltDegrees(FocusedPerson person) const {
  return person == FocusedPerson::me ? -6.0 : 6.0;
}

double DashboardPresenter::heartScale(bool reduceMotion, bool sceneActive, double beatPhase) const {
  if (reduceMotion || !sceneActive) return 1;
  constexpr double rest = 0.94;
  constexpr double beat = 1.16;
  // Linear between rest and beat: phase 0.5 gives 1.05.
  return rest + (beat - rest) * beatPhase;
}

QString DashboardPresenter::catchEmoji(CareAction::Action action) const {
  const std::optional<QuickCareAction> gesture = CareAction::toModel(action);
  return gesture ? CareDockPresentation::badgeGlyphOf(*gesture) : QString();
}

QString DashboardPresenter::relativeSyncText(const VitalSnapshot& snapshot) const {
  return snapshot.relativeSyncText(now());
}

// The time is taken before the focus changes, so work done by that change does not delay this
// tap's timestamp. The focus call sits between begin and end so that bindings updated by it find
// the animation flag set.
void DashboardPresenter::tapMascot(FocusedPerson person) {
  const double at = now().referenceSeconds();
  if (viewModel_) {
    beginAnimatedChange(DashboardViewModel::ChangeCurve::spring, kFocusSpring.response, kFocusSpring.dampingFraction);
    viewModel_->setFocusedPerson(person);
    endAnimatedChange();
  }
  if (registerMascotTap(person, at)) {
    poke(person);
    return;
  }
  impact(0.45);
}

void DashboardPresenter::beginAnimatedChange(DashboardViewModel::ChangeCurve curve, double seconds,
                                             double dampingFraction) {
  // Bindings that follow the change see its curve while the change reaches them.
  changeAnimates_ = true;
  // The curve must be stored before the signal goes out, because bindings read it in response.
  changeCurve_ = curve;
  changeSeconds_ = seconds;
  changeDamping_ = dampingFraction;
  Q_EMIT changeAnimationChanged();
}

void DashboardPresenter::endAnimatedChange() {
  // The flag is a simple bool and not a count, so the first end switches it off whatever number of
  // begins came before.
  changeAnimates_ = false;
  Q_EMIT changeAnimationChanged();
}

void DashboardPresenter::poke(FocusedPerson person) {
  if (viewModel_) viewModel_->pokeMascot(person);
  StageSide& mascot = side(person);
  const QString id = mascot.heartBursts()->appendPoke();
  mascot.setSquishing(true, kPokeSquishIn.response, kPokeSquishIn.dampingFraction);
  Clock* c = clock();
  if (!c) return;
  // Each poke clears the flag at its own time and removes only its own burst.
  c->callAfter(pokeSquishEnds(), this,
               [&mascot] { mascot.setSquishing(false, kPokeSquishOut.response, kPokeSquishOut.dampingFraction); });
  // The id ties the removal to this burst: with pokes at 0 and 0.3 seconds, the first burst goes
  // at 1.085 and the second stays until 1.385. The captured reference is to a member, valid as
  // long as this presenter.
  c->callAfter(pokeBurstEnds(), this, [&mascot, id] { mascot.heartBursts()->removeById(id); });
}

void DashboardPresenter::playCatch(CareAction::Action action) {
  // Checked when the catch is scheduled, so turning reduce motion on later does not stop one
  // already under way. The haptic belongs to the first callback and is skipped along with the
  // rest.
  if (reduceMotion() || !CareAction::toModel(action)) return;
  Clock* c = clock();
  if (!c) return;
  const QString emoji = catchEmoji(action);
  // The burst's id exists only once the first callback has run, so the first and last callbacks
  // share this holder. The steps come at 0.14, 0.28 and 1.08 seconds, and the removal depends on
  // the start having run before it.
  const auto id = std::make_shared<QString>();
  c->callAfter(catchStarts(), this, [this, emoji, id] {
    impact(0.5);
    *id = partnerSide_.heartBursts()->replaceWithCatch(emoji);
    partnerSide_.setSquishing(true, kCatchSquishIn.response, kCatchSquishIn.dampingFraction);
  });
  c->callAfter(catchSquishEnds(), this,
               [this] { partnerSide_.setSquishing(false, kCatchSquishOut.response, kCatchSquishOut.dampingFraction); });
  c->callAfter(catchBurstEnds(), this, [this, id] { partnerSide_.heartBursts()->removeById(*id); });
}

}  // namespace duovella
