#include "ui/dashboard/DashboardPresenter.h"

#include <QQmlEngine>

#include "model/MascotAvatarStyle.h"
#include "model/PartnerText.h"
#include "model/QuickCareAction.h"
#include "platform/Clock.h"
#include "platform/Platform.h"
#include "sync/SupabaseRESTBackend.h"
#include "ui/kit/QtColor.h"
#include "ui/shell/UiContext.h"

namespace duovella {

using FocusedPerson = DashboardViewModel::FocusedPerson;

DashboardPresenter::DashboardPresenter(QObject* parent) : QObject(parent) {}

void DashboardPresenter::setViewModel(DashboardViewModel* viewModel) {
  if (viewModel_ == viewModel) return;
  if (viewModel_) disconnect(viewModel_, nullptr, this, nullptr);
  viewModel_ = viewModel;
  if (viewModel_) {
    connect(viewModel_, &DashboardViewModel::focusedPersonChanged, this, &DashboardPresenter::shownChanged);
    connect(viewModel_, &DashboardViewModel::mySnapshotChanged, this, &DashboardPresenter::shownChanged);
    connect(viewModel_, &DashboardViewModel::partnerCloudStateChanged, this, &DashboardPresenter::shownChanged);
    connect(viewModel_, &DashboardViewModel::partnerCloudStateChanged, this, &DashboardPresenter::rootScreenChanged);
  }
  Q_EMIT viewModelChanged();
  Q_EMIT shownChanged();
  Q_EMIT rootScreenChanged();
}

void DashboardPresenter::setSetupCompleted(bool value) {
  if (setupCompleted_ == value) return;
  setupCompleted_ = value;
  Q_EMIT rootScreenChanged();
}

QString DashboardPresenter::rootScreen() const {
  if (!setupCompleted_) return QStringLiteral("setup");
  if (viewModel_ && viewModel_->partnerCloudState().isConnected()) return QStringLiteral("dashboard");
  return QStringLiteral("gate");
}

Instant DashboardPresenter::now() const {
  if (clock_) return clock_->now();
  if (QQmlEngine* engine = qmlEngine(this)) {
    if (UiContext* ui = UiContext::of(*engine); ui && ui->platform().clock) return ui->platform().clock->now();
  }
  return Instant::fromDateTime(QDateTime::currentDateTimeUtc());
}

std::optional<VitalSnapshot> DashboardPresenter::connectedPartner() const {
  if (!viewModel_) return std::nullopt;
  const PartnerCloudState& state = viewModel_->partnerCloudState();
  if (!state.isConnected() || !state.partner()) return std::nullopt;
  VitalSnapshot partner = *state.partner();
  partner.displayName = SupabaseRESTBackend::sanitizedPartnerDisplayName(partner.displayName);
  return partner;
}

bool DashboardPresenter::isPartnerFocused() const {
  return !viewModel_ || viewModel_->focusedPerson() == FocusedPerson::partner;
}

VitalSnapshot DashboardPresenter::shownSnapshot() const {
  if (!isPartnerFocused()) return viewModel_->mySnapshot();
  return stagePartnerSnapshot();
}

VitalSnapshot DashboardPresenter::stagePartnerSnapshot() const {
  return connectedPartner().value_or(VitalSnapshot::demoPartnerNeva(now()));
}

MascotStyles::Style DashboardPresenter::shownStyle() const {
  return MascotStyles::styleOf(shownSnapshot().avatarEmoji);
}

QColor DashboardPresenter::themeTint() const {
  return toQColor(MascotAvatarStyle::from(shownSnapshot().avatarEmoji).primaryTint());
}

QString DashboardPresenter::headerTitle() const {
  if (!isPartnerFocused()) return QStringLiteral("我的此刻看板");
  return PartnerText::isolated(SupabaseRESTBackend::sanitizedPartnerDisplayName(shownSnapshot().displayName)) +
         QStringLiteral(" 的此刻看板");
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
  return rest + (beat - rest) * beatPhase;
}

QString DashboardPresenter::catchEmoji(const QString& actionRawValue) const {
  const auto action = QuickCareAction::fromRawValue(actionRawValue);
  if (!action) return {};
  switch (action->value()) {
    case QuickCareAction::Value::hug:
      return QStringLiteral(u"\u2601\uFE0F");
    case QuickCareAction::Value::water:
      return QStringLiteral(u"\U0001F9CB");
    case QuickCareAction::Value::charge:
      return QStringLiteral(u"\u26A1\uFE0F");
    case QuickCareAction::Value::goodnight:
      return QStringLiteral(u"\U0001F319");
  }
  return {};
}

QString DashboardPresenter::relativeSyncText(const VitalSnapshot& snapshot) const {
  return snapshot.relativeSyncText(now());
}

}  // namespace duovella
