// A state reached while the app runs looks exactly as a fresh start in that state: every screen
// with its colour scheme switched while it shows, the screens whose colours follow the mascot style
// with the style changed on them, and the appearance chosen in the settings sheet over the pairing
// gate. Pictures are compared by the mean colour of small cells.

#include <gtest/gtest.h>

#include <QDir>
#include <QPainter>
#include <QStandardPaths>
#include <functional>
#include <memory>

#include "app/DuovellaApp.h"
#include "model/AppAppearanceMode.h"
#include "model/CoupleProfileStore.h"
#include "screen_support/ImageCompare.h"
#include "ui/dashboard/DashboardScreenTestSupport.h"

namespace duovella {
namespace {

using testing::ImageComparison;
using testing::ScreenPhone;

enum class Screen { setup, gate, dashboard, settings, detail };

const char* nameOf(Screen screen) {
  switch (screen) {
    case Screen::setup:
      return "setup";
    case Screen::gate:
      return "gate";
    case Screen::dashboard:
      return "dashboard";
    case Screen::settings:
      return "settings";
    case Screen::detail:
      return "detail";
  }
  return "";
}

// One phone of the comparison: the app entry over the root screen, restored in the state that
// shows `screen`, with the float and pulses stilled so that both pictures are taken at rest.
class Phone {
 public:
  Phone(Screen screen, ColorScheme scheme, const QString& style, const QString& appearance = {}) : screen_(screen) {
    phone.fake().accessibility().setReduceMotion(true);
    phone.fake().accessibility().setSystemPrefersDark(scheme == ColorScheme::dark);
    const bool setupDone = screen != Screen::setup;
    const bool paired = screen == Screen::dashboard || screen == Screen::settings || screen == Screen::detail;
    testing::storeDashboardState(phone, setupDone,
                                 paired ? std::optional(testing::dashboardPartner(phone)) : std::nullopt);
    phone.fake().preferences().setString(CoupleProfileStore::kAvatarKey, style);
    if (!appearance.isEmpty()) phone.fake().preferences().setString(AppAppearanceMode::kPreferenceKey, appearance);
    app = std::make_unique<DuovellaApp>(phone.services(), phone.ui());
  }

  bool load() {
    if (!phone.load(testing::kDashboardScene)) return false;
    phone.advance(0.5);
    if (screen_ == Screen::settings) open("settingsButton");
    if (screen_ == Screen::detail) open("metricCard_stress");
    return true;
  }
  void open(const char* name) {
    phone.click(phone.find(QString::fromLatin1(name)));
    phone.advance(0.6);
  }

  ScreenPhone phone;
  std::unique_ptr<DuovellaApp> app;

 private:
  Screen screen_;
};

// The phone's clock, which advances with its animations.
double seconds(ScreenPhone& phone) { return phone.fake().clock().now().referenceSeconds(); }

class LiveChangeTest : public ::testing::Test {
 protected:
  void TearDown() override {
    const QStringList seen = warnings.take();
    EXPECT_TRUE(seen.isEmpty()) << seen.join("\n").toStdString();
  }

  // Same renderer, same scene: only what anti-aliasing leaves may differ. The live picture is
  // taken before the fresh phone starts, since all phones share one animation clock.
  void expectSamePicture(const QImage& live, Phone& fresh, const QString& name) {
    ImageComparison::Options options;
    options.tolerance = 4;
    const QString folder = QDir(QStandardPaths::writableLocation(QStandardPaths::TempLocation)).filePath("live-change");
    QDir().mkpath(folder);
    const QString expectedPath = QDir(folder).filePath(name + "-fresh.png");
    const QString actualPath = QDir(folder).filePath(name + "-live.png");
    // A spinner turns for as long as it is shown; its angle is no part of the comparison.
    QImage expected = fresh.phone.grab();
    QImage actual = live;
    for (QQuickItem* spinner : fresh.phone.findAll(QStringLiteral("waitingSpinner"))) {
      if (!spinner->isVisible()) continue;
      const QRect box = fresh.phone.sceneRect(spinner).toAlignedRect().adjusted(-2, -2, 2, 2);
      for (QImage* picture : {&expected, &actual}) {
        QPainter painter(picture);
        painter.fillRect(box, Qt::magenta);
      }
    }
    expected.save(expectedPath);
    actual.save(actualPath);
    const auto result =
        ImageComparison::compareFiles(expectedPath, actualPath, QDir(folder).filePath(name + "-diff.png"), options);
    EXPECT_TRUE(result.matches()) << name.toStdString() << ": " << result.summary().toStdString() << " (pictures in "
                                  << folder.toStdString() << ")";
  }

  testing::WarningCollector warnings;
};

TEST_F(LiveChangeTest, EveryScreenSwitchedToTheOtherSchemeLooksAsAFreshStartInIt) {
  for (const Screen screen : {Screen::setup, Screen::gate, Screen::dashboard, Screen::settings, Screen::detail}) {
    for (const ColorScheme target : {ColorScheme::dark, ColorScheme::light}) {
      const QString name = QStringLiteral("%1-to-%2")
                               .arg(QLatin1String(nameOf(screen)),
                                    target == ColorScheme::dark ? QStringLiteral("dark") : QStringLiteral("light"));
      SCOPED_TRACE(name.toStdString());
      const ColorScheme start = target == ColorScheme::dark ? ColorScheme::light : ColorScheme::dark;
      Phone live(screen, start, QStringLiteral("bunny"));
      ASSERT_TRUE(live.load());
      // The desktop switches while the app follows it ("跟随系统").
      live.phone.fake().accessibility().setSystemPrefersDark(target == ColorScheme::dark);
      live.phone.advance(1.0);
      ASSERT_EQ(live.phone.ui().colorScheme(), target);
      const QImage switched = live.phone.grab();

      Phone fresh(screen, target, QStringLiteral("bunny"));
      ASSERT_TRUE(fresh.load());
      fresh.phone.advance(1.0);
      expectSamePicture(switched, fresh, name);
    }
  }
}

TEST_F(LiveChangeTest, AStyleChosenOnAScreenLooksAsAFreshStartWithThatStyle) {
  struct Case {
    Screen screen;
    // Picks the style on the shown screen, as a person does.
    std::function<void(ScreenPhone&)> pick;
  };
  // The gate's and the dashboard's backdrop and accent follow the style saved in their settings
  // sheet.
  const auto saveInSettingsSheet = [](ScreenPhone& phone) {
    phone.click(phone.find("settingsButton"));
    phone.advance(0.6);
    phone.click(phone.find("styleCell_kitty"));
    phone.click(phone.find("settingsDoneButton"));
  };
  const Case cases[] = {
      {Screen::setup, [](ScreenPhone& phone) { phone.click(phone.find("styleCell-kitty")); }},
      {Screen::settings, [](ScreenPhone& phone) { phone.click(phone.find("styleCell_kitty")); }},
      {Screen::dashboard, saveInSettingsSheet},
      {Screen::gate, saveInSettingsSheet},
  };
  for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
    for (const Case& c : cases) {
      const QString name = QStringLiteral("%1-style-%2")
                               .arg(QLatin1String(nameOf(c.screen)),
                                    scheme == ColorScheme::dark ? QStringLiteral("dark") : QStringLiteral("light"));
      SCOPED_TRACE(name.toStdString());
      Phone live(c.screen, scheme, QStringLiteral("cloud"));
      ASSERT_TRUE(live.load());
      const double before = seconds(live.phone);
      c.pick(live.phone);
      live.phone.advance(1.0);
      const double picking = seconds(live.phone) - before;
      const QImage picked = live.phone.grab();

      Phone fresh(c.screen, scheme, QStringLiteral("kitty"));
      ASSERT_TRUE(fresh.load());
      fresh.phone.advance(picking);
      expectSamePicture(picked, fresh, name);
    }
  }
}

TEST_F(LiveChangeTest, TheNightAppearanceChosenOverTheGateLooksAsAFreshStartInIt) {
  Phone live(Screen::gate, ColorScheme::light, QStringLiteral("bunny"));
  ASSERT_TRUE(live.load());
  const double before = seconds(live.phone);
  live.open("settingsButton");
  live.phone.click(live.phone.find(QStringLiteral("appearanceButton_") + AppAppearanceMode::dark.rawValue()));
  live.phone.click(live.phone.find("settingsDoneButton"));
  live.phone.advance(1.0);
  ASSERT_EQ(live.phone.ui().colorScheme(), ColorScheme::dark);
  const double choosing = seconds(live.phone) - before;
  const QImage chosen = live.phone.grab();

  Phone fresh(Screen::gate, ColorScheme::light, QStringLiteral("bunny"), AppAppearanceMode::dark.rawValue());
  ASSERT_TRUE(fresh.load());
  fresh.phone.advance(choosing);
  expectSamePicture(chosen, fresh, QStringLiteral("gate-night-chosen"));
}

TEST_F(LiveChangeTest, TheFocusMovedToMeAndBackLooksAsAFreshStart) {
  for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
    const QString name = QStringLiteral("dashboard-focus-%1")
                             .arg(scheme == ColorScheme::dark ? QStringLiteral("dark") : QStringLiteral("light"));
    SCOPED_TRACE(name.toStdString());
    Phone live(Screen::dashboard, scheme, QStringLiteral("bunny"));
    ASSERT_TRUE(live.load());
    const double before = seconds(live.phone);
    auto tap = [&](const char* column) {
      QQuickItem* button = testing::itemNamed(live.phone.find(QString::fromLatin1(column)), "mascotButton");
      ASSERT_TRUE(button);
      live.phone.click(button);
      live.phone.advance(1.0);
    };
    QObject* presenter = live.phone.find("dashboardView")->property("presenter").value<QObject*>();
    ASSERT_TRUE(presenter);
    tap("mascotColumnMe");
    ASSERT_FALSE(presenter->property("isPartnerFocused").toBool());
    tap("mascotColumnPartner");
    ASSERT_TRUE(presenter->property("isPartnerFocused").toBool());
    const double tapping = seconds(live.phone) - before;
    const QImage back = live.phone.grab();

    Phone fresh(Screen::dashboard, scheme, QStringLiteral("bunny"));
    ASSERT_TRUE(fresh.load());
    fresh.phone.advance(tapping);
    expectSamePicture(back, fresh, name);
  }
}

}  // namespace
}  // namespace duovella
