#pragma once
// Everything the QML of one app window reaches, as the singleton `App`: the view model (made when
// the root screen first asks for it), its operation starters, the theme of the current colour
// scheme, the accessibility and scene state, the observed preferences, the care service, the
// project's clock for the screens' timed steps, haptics and the platform services the screens use.
// One per QML engine, so two phones in one test process each have their own.

#include <QtQml/qqmlregistration.h>

#include <QColor>
#include <QJSValue>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <functional>
#include <memory>

#include "model/ColorScheme.h"
#include "model/DynamicColor.h"
#include "model/Rgba.h"
#include "services/CareNotificationService.h"
#include "ui/shell/UiSettings.h"
#include "ui/shell/ViewModelActions.h"
#include "viewmodel/DashboardViewModel.h"

class QQmlEngine;
class QJSEngine;

namespace duovella {

class AppServices;
class CareNotificationService;
class CoupleSyncBackend;
class DashboardViewModel;
class UiSettings;
class ViewModelActions;
struct Platform;

class UiContext : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(App)
  QML_SINGLETON
  Q_PROPERTY(duovella::DashboardViewModel* viewModel READ viewModel CONSTANT)
  Q_PROPERTY(duovella::ViewModelActions* actions READ actions CONSTANT)
  Q_PROPERTY(duovella::UiSettings* settings READ settings CONSTANT)
  Q_PROPERTY(duovella::CareNotificationService* careService READ careService CONSTANT)
  Q_PROPERTY(bool dark READ dark NOTIFY colorSchemeChanged)
  Q_PROPERTY(bool reduceMotion READ reduceMotion NOTIFY motionChanged)
  Q_PROPERTY(bool sceneActive READ sceneActive NOTIFY motionChanged)
  // Repeating animations run only while reduce motion is off and the scene is active.
  Q_PROPERTY(bool motionAllowed READ motionAllowed NOTIFY motionChanged)
  Q_PROPERTY(QString roundedFamily READ roundedFamily CONSTANT)
  Q_PROPERTY(QString symbolFamily READ symbolFamily CONSTANT)
  // The eight theme colours, resolved for the current scheme.
  Q_PROPERTY(QColor inkPrimary READ inkPrimary NOTIFY colorSchemeChanged)
  Q_PROPERTY(QColor inkSecondary READ inkSecondary NOTIFY colorSchemeChanged)
  Q_PROPERTY(QColor inkMuted READ inkMuted NOTIFY colorSchemeChanged)
  Q_PROPERTY(QColor canvasBase READ canvasBase NOTIFY colorSchemeChanged)
  Q_PROPERTY(QColor cardFill READ cardFill NOTIFY colorSchemeChanged)
  Q_PROPERTY(QColor cardSecondaryFill READ cardSecondaryFill NOTIFY colorSchemeChanged)
  Q_PROPERTY(QColor settingsCardFill READ settingsCardFill NOTIFY colorSchemeChanged)
  Q_PROPERTY(QColor inputFieldFill READ inputFieldFill NOTIFY colorSchemeChanged)

 public:
  using ViewModelFactory = std::function<std::unique_ptr<DashboardViewModel>(AppServices&)>;

  // `makeViewModel` builds the one view model when the root screen first asks (by default with the
  // REST backend of the build settings).
  explicit UiContext(AppServices& services, ViewModelFactory makeViewModel = {}, QObject* parent = nullptr);
  ~UiContext() override;

  // Makes this context the `App` of `engine`; call before loading any QML into it.
  void install(QQmlEngine& engine);
  static UiContext* create(QQmlEngine* engine, QJSEngine*);
  static UiContext* of(QQmlEngine& engine);

  AppServices& services() const { return services_; }
  Platform& platform() const;
  DashboardViewModel* viewModel();
  bool hasViewModel() const { return viewModel_ != nullptr; }
  ViewModelActions* actions();
  UiSettings* settings() const { return settings_.get(); }
  CareNotificationService* careService() const;

  ColorScheme colorScheme() const { return scheme_; }
  void setColorScheme(ColorScheme scheme);
  bool dark() const { return scheme_ == ColorScheme::dark; }
  bool reduceMotion() const;
  bool sceneActive() const;
  bool motionAllowed() const { return !reduceMotion() && sceneActive(); }
  QString roundedFamily() const;
  QString symbolFamily() const;

  QColor resolve(const DynamicColor& color) const;
  static QColor toQColor(const Rgba& color);
  QColor inkPrimary() const;
  QColor inkSecondary() const;
  QColor inkMuted() const;
  QColor canvasBase() const;
  QColor cardFill() const;
  QColor cardSecondaryFill() const;
  QColor settingsCardFill() const;
  QColor inputFieldFill() const;

  // The style of a stored avatar value (lenient: unknown values read as cloud), as its raw value.
  Q_INVOKABLE QString styleOf(const QString& avatarValue) const;
  Q_INVOKABLE QColor primaryTint(const QString& avatarValue) const;
  // Three colours each: the aurora glows of a scheme (c1, c2, c3) and the style's own.
  Q_INVOKABLE QVariantList auroraGlowColors(const QString& avatarValue, bool dark) const;
  Q_INVOKABLE QVariantList auroraColors(const QString& avatarValue) const;
  Q_INVOKABLE QString characterName(const QString& avatarValue) const;
  Q_INVOKABLE QString themeColorName(const QString& avatarValue) const;
  Q_INVOKABLE QString moodOf(qint64 stressScore) const;
  // `color` with its opacity multiplied by `opacity`.
  Q_INVOKABLE QColor withOpacity(const QColor& color, double opacity) const;
  // Point size of a text style ("largeTitle" … "caption2"); the screens' fonts are sized by it.
  Q_INVOKABLE double textStyleSize(const QString& style) const;
  // The icon-font glyph of a system-symbol name; a missing symbol is a QML warning and an empty text.
  Q_INVOKABLE QString symbol(const QString& name) const;

  // The project's clock, so that every timed step of a screen can be driven by a test.
  Q_INVOKABLE double now() const;
  // Calls `callback` once `seconds` have passed on the project's clock, unless `context` (when
  // given) is gone by then.
  Q_INVOKABLE void after(double seconds, const QJSValue& callback, QObject* context = nullptr);

  // Haptics: style is "light", "medium", "heavy", "soft" or "rigid"; intensity from 0 to 1 (or
  // the generator's default when left out).
  Q_INVOKABLE void impact(const QString& style, double intensity = -1);
  Q_INVOKABLE void notificationHaptic(const QString& kind);

 Q_SIGNALS:
  void colorSchemeChanged();
  void motionChanged();

 private:
  AppServices& services_;
  ViewModelFactory makeViewModel_;
  std::unique_ptr<UiSettings> settings_;
  std::unique_ptr<DashboardViewModel> viewModel_;
  std::unique_ptr<ViewModelActions> actions_;
  ColorScheme scheme_ = ColorScheme::light;
};

}  // namespace duovella
