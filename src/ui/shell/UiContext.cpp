#include "ui/shell/UiContext.h"

#include <QJSEngine>
#include <QQmlEngine>
#include <QtDebug>

#include "model/MascotAvatarStyle.h"
#include "model/QuickCareAction.h"
#include "model/StressMood.h"
#include "platform/Accessibility.h"
#include "platform/AppLifecycle.h"
#include "platform/Clock.h"
#include "platform/Haptics.h"
#include "platform/Platform.h"
#include "services/AppServices.h"
#include "services/CareNotificationService.h"
#include "ui/kit/HealingTheme.h"
#include "ui/kit/QtColor.h"
#include "ui/kit/SymbolTable.h"
#include "ui/kit/UiFonts.h"
#include "ui/shell/UiSettings.h"
#include "ui/shell/ViewModelActions.h"
#include "viewmodel/DashboardViewModel.h"

namespace duovella {

namespace {
constexpr auto kEngineProperty = "_duovellaUiContext";

QVariantList colorList(const std::array<Rgba, 3>& colors) {
  QVariantList list;
  for (const Rgba& color : colors) list.append(UiContext::toQColor(color));
  return list;
}

}  // namespace

UiContext::UiContext(AppServices& services, ViewModelFactory makeViewModel, QObject* parent)
    : QObject(parent),
      services_(services),
      makeViewModel_(std::move(makeViewModel)),
      settings_(std::make_unique<UiSettings>(*services.platform().preferences)) {
  if (!makeViewModel_) {
    makeViewModel_ = [](AppServices& app) { return std::make_unique<DashboardViewModel>(app); };
  }
  Platform& p = services.platform();
  if (p.accessibility) connect(p.accessibility, &Accessibility::reduceMotionChanged, this, &UiContext::motionChanged);
  if (p.lifecycle) connect(p.lifecycle, &AppLifecycle::applicationStateChanged, this, &UiContext::motionChanged);
}

UiContext::~UiContext() = default;

void UiContext::install(QQmlEngine& engine) {
  engine.setProperty(kEngineProperty, QVariant::fromValue(static_cast<QObject*>(this)));
}

UiContext* UiContext::of(QQmlEngine& engine) {
  return qobject_cast<UiContext*>(engine.property(kEngineProperty).value<QObject*>());
}

UiContext* UiContext::create(QQmlEngine* engine, QJSEngine*) {
  UiContext* context = engine ? of(*engine) : nullptr;
  if (!context) {
    qFatal("The Duovella QML module needs a UiContext installed on its engine before it is loaded.");
  }
  QJSEngine::setObjectOwnership(context, QJSEngine::CppOwnership);
  return context;
}

Platform& UiContext::platform() const { return services_.platform(); }

DashboardViewModel* UiContext::viewModel() {
  if (!viewModel_) {
    viewModel_ = makeViewModel_(services_);
    QJSEngine::setObjectOwnership(viewModel_.get(), QJSEngine::CppOwnership);
  }
  return viewModel_.get();
}

ViewModelActions* UiContext::actions() {
  if (!actions_) {
    actions_ = std::make_unique<ViewModelActions>(*viewModel(), services_.careNotifications(),
                                                  services_.platform().notifications);
    QJSEngine::setObjectOwnership(actions_.get(), QJSEngine::CppOwnership);
  }
  return actions_.get();
}

CareNotificationService* UiContext::careService() const {
  auto* service = &services_.careNotifications();
  QJSEngine::setObjectOwnership(service, QJSEngine::CppOwnership);
  return service;
}

void UiContext::setColorScheme(ColorScheme scheme) {
  if (scheme == scheme_) return;
  scheme_ = scheme;
  Q_EMIT colorSchemeChanged();
}

bool UiContext::reduceMotion() const {
  const auto* accessibility = platform().accessibility;
  return accessibility && accessibility->reduceMotion();
}

bool UiContext::sceneActive() const {
  const auto* lifecycle = platform().lifecycle;
  return !lifecycle || lifecycle->isActive();
}

QString UiContext::roundedFamily() const { return UiFonts::roundedFamily(); }
QString UiContext::symbolFamily() const { return SymbolTable::fontFamily(); }

QColor UiContext::toQColor(const Rgba& color) { return duovella::toQColor(color); }

QColor UiContext::resolve(const DynamicColor& color) const { return toQColor(color.resolve(scheme_)); }
QColor UiContext::inkPrimary() const { return resolve(HealingTheme::inkPrimary()); }
QColor UiContext::inkSecondary() const { return resolve(HealingTheme::inkSecondary()); }
QColor UiContext::inkMuted() const { return resolve(HealingTheme::inkMuted()); }
QColor UiContext::canvasBase() const { return resolve(HealingTheme::canvasBase()); }
QColor UiContext::cardFill() const { return resolve(HealingTheme::cardFill()); }
QColor UiContext::cardSecondaryFill() const { return resolve(HealingTheme::cardSecondaryFill()); }
QColor UiContext::settingsCardFill() const { return resolve(HealingTheme::settingsCardFill()); }
QColor UiContext::inputFieldFill() const { return resolve(HealingTheme::inputFieldFill()); }

QString UiContext::styleOf(const QString& avatarValue) const { return MascotAvatarStyle::from(avatarValue).rawValue(); }

QColor UiContext::primaryTint(const QString& avatarValue) const {
  return toQColor(MascotAvatarStyle::from(avatarValue).primaryTint());
}

QVariantList UiContext::auroraGlowColors(const QString& avatarValue, bool dark) const {
  const auto glows =
      HealingTheme::auroraGlows(MascotAvatarStyle::from(avatarValue), dark ? ColorScheme::dark : ColorScheme::light);
  return colorList({glows[0].color, glows[1].color, glows[2].color});
}

QVariantList UiContext::auroraColors(const QString& avatarValue) const {
  return colorList(MascotAvatarStyle::from(avatarValue).auroraColors());
}

QString UiContext::characterName(const QString& avatarValue) const {
  return MascotAvatarStyle::from(avatarValue).characterName();
}

QString UiContext::themeColorName(const QString& avatarValue) const {
  return MascotAvatarStyle::from(avatarValue).themeColorName();
}

QString UiContext::moodOf(qint64 stressScore) const { return StressMood::from(stressScore).rawValue(); }

QColor UiContext::withOpacity(const QColor& color, double opacity) const {
  QColor result = color;
  result.setAlphaF(float(color.alphaF() * opacity));
  return result;
}

double UiContext::textStyleSize(const QString& style) const {
  static const QHash<QString, double> sizes = {
      {QStringLiteral("largeTitle"), 34}, {QStringLiteral("title"), 28},       {QStringLiteral("title2"), 22},
      {QStringLiteral("title3"), 20},     {QStringLiteral("headline"), 17},    {QStringLiteral("body"), 17},
      {QStringLiteral("callout"), 16},    {QStringLiteral("subheadline"), 15}, {QStringLiteral("footnote"), 13},
      {QStringLiteral("caption"), 12},    {QStringLiteral("caption2"), 11},
  };
  const auto found = sizes.constFind(style);
  if (found == sizes.constEnd()) {
    qWarning("Unknown text style \"%s\"", qUtf8Printable(style));
    return 17;
  }
  return found.value();
}

QString UiContext::symbol(const QString& name) const {
  if (name.isEmpty()) return {};
  const auto glyph = SymbolTable::glyph(name);
  if (!glyph) {
    qWarning("No glyph for the symbol \"%s\"", qUtf8Printable(name));
    return {};
  }
  return *glyph;
}

double UiContext::now() const { return platform().clock->now().referenceSeconds(); }

void UiContext::after(double seconds, const QJSValue& callback, QObject* context) {
  if (!callback.isCallable()) {
    qWarning("App.after needs a function");
    return;
  }
  QPointer<QObject> guard = context;
  const bool guarded = context != nullptr;
  platform().clock->callAfter(seconds, this, [callback, guard, guarded]() mutable {
    if (guarded && !guard) return;
    const QJSValue result = callback.call();
    if (result.isError()) qWarning("%s", qUtf8Printable(result.toString()));
  });
}

void UiContext::impact(const QString& style, double intensity) {
  auto* haptics = platform().haptics;
  if (!haptics) return;
  static const QHash<QString, Haptics::ImpactStyle> styles = {
      {QStringLiteral("light"), Haptics::ImpactStyle::light}, {QStringLiteral("medium"), Haptics::ImpactStyle::medium},
      {QStringLiteral("heavy"), Haptics::ImpactStyle::heavy}, {QStringLiteral("soft"), Haptics::ImpactStyle::soft},
      {QStringLiteral("rigid"), Haptics::ImpactStyle::rigid},
  };
  const auto found = styles.constFind(style);
  if (found == styles.constEnd()) {
    qWarning("Unknown haptic style \"%s\"", qUtf8Printable(style));
    return;
  }
  haptics->impact(found.value(), intensity < 0 ? Haptics::kDefaultIntensity : intensity);
}

void UiContext::notificationHaptic(const QString& kind) {
  auto* haptics = platform().haptics;
  if (!haptics) return;
  if (kind == QLatin1String("success"))
    haptics->notification(Haptics::NotificationKind::success);
  else if (kind == QLatin1String("warning"))
    haptics->notification(Haptics::NotificationKind::warning);
  else if (kind == QLatin1String("error"))
    haptics->notification(Haptics::NotificationKind::error);
  else
    qWarning("Unknown notification haptic \"%s\"", qUtf8Printable(kind));
}

}  // namespace duovella
