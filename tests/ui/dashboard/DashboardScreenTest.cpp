// The paired dashboard's frame through real input: the toast lets taps through, pull to refresh
// holds its indicator until the refresh returns and also answers a touchpad or mouse wheel pulled
// past the top, the heart pulse follows reduce motion and the scene, partner names stay plain
// text, and the column's sizes follow the screen height.

#include <QCoreApplication>
#include <QPointingDevice>
#include <QSet>
#include <QWheelEvent>
#include <cmath>
#include <vector>

#include "support/EventLoop.h"
#include "ui/dashboard/DashboardScreenFixture.h"

namespace duovella::testing {
namespace {

class DashboardFrame : public DashboardScreen {};

TEST_F(DashboardFrame, ToastTakesNoTouches) {
  load();
  tap(Person::me);
  phone.advance(0.3);
  tap(Person::me);
  phone.advance(0.4);
  QQuickItem* capsule = item("toastCapsule");
  ASSERT_TRUE(capsule);
  ASSERT_TRUE(capsule->isVisible());
  ASSERT_FALSE(phone.viewModel().hugToastText().value_or(QString()).isEmpty());

  // The settings button beneath the toast layer opens the sheet.
  phone.click(item("settingsButton"));
  EXPECT_TRUE(item("settingsSheet")->property("open").toBool());
  EXPECT_TRUE(root->property("showSettingsSheet").toBool());
  phone.key(Qt::Key_Escape);
  phone.advance(0.4);
  EXPECT_FALSE(root->property("showSettingsSheet").toBool());

  // A tap on the capsule where it covers the own mascot's column focuses that mascot.
  phone.viewModel().setFocusedPerson(Person::partner);
  phone.advance(1.0);
  const QRectF toast = phone.sceneRect(capsule);
  const QRectF me = phone.sceneRect(column(Person::me));
  ASSERT_TRUE(toast.intersects(me));
  const QRectF overlap = toast.intersected(me);
  phone.click(root, overlap.center());
  EXPECT_EQ(phone.viewModel().focusedPerson(), Person::me);
  expectNoWarnings();
}

TEST_F(DashboardFrame, PullToRefreshHoldsItsIndicatorUntilTheRefreshReturns) {
  // Refused location keeps the refresh's weather step short; its room sync is what is held.
  phone.fake().location().initialStatus = LocationAuthorizationStatus::denied;
  load();
  QQuickItem* indicator = item("refreshIndicator");
  ASSERT_TRUE(indicator);
  EXPECT_FALSE(indicator->isVisible());
  phone.fakeBackend()->setHolding(true);
  const int before = phone.fakeBackend()->callCount(FakeCoupleSyncBackend::Operation::syncMember);

  phone.drag(QPointF(200, 300), QPointF(200, 600));
  phone.advance(0.3);
  EXPECT_TRUE(indicator->isVisible());
  EXPECT_TRUE(item("pairedDashboard")->property("refreshing").toBool());
  phone.advance(3);
  EXPECT_TRUE(indicator->isVisible());
  EXPECT_GT(phone.fakeBackend()->callCount(FakeCoupleSyncBackend::Operation::syncMember), before);

  phone.fakeBackend()->setHolding(false);
  phone.fakeBackend()->releaseAll();
  // The refresh's partner-weather step asks a (refused) loopback port: wait for that real answer.
  EXPECT_TRUE(pumpUntil([&] {
    phone.advance(0.05);
    return !indicator->isVisible();
  }));
  expectNoWarnings();
}

TEST_F(DashboardFrame, ShortPullDoesNotRefresh) {
  load();
  phone.fakeBackend()->setHolding(true);
  phone.drag(QPointF(200, 300), QPointF(200, 340));
  phone.advance(0.3);
  EXPECT_FALSE(item("refreshIndicator")->isVisible());
  expectNoWarnings();
}

// One wheel event as the window gets it: a touchpad reports points in phases, a mouse wheel
// reports notches of 120 without phases.
struct WheelStep {
  QPoint pixelDelta;
  QPoint angleDelta;
  Qt::ScrollPhase phase = Qt::NoScrollPhase;
  // Seconds on the clock before the event.
  double after = 0.016;
};

const QPointingDevice* touchpad() {
  static const QPointingDevice* device = new QPointingDevice(
      QStringLiteral("test touchpad"), 4242, QInputDevice::DeviceType::TouchPad, QPointingDevice::PointerType::Finger,
      QInputDevice::Capability::Position | QInputDevice::Capability::Scroll | QInputDevice::Capability::PixelScroll, 5,
      0, QString(), QPointingDeviceUniqueId(), qApp);
  return device;
}

WheelStep pad(int dy, Qt::ScrollPhase phase = Qt::ScrollUpdate) { return {QPoint(0, dy), QPoint(0, dy * 8), phase}; }
WheelStep notch(int notches, double after = 0.016) {
  return {QPoint(), QPoint(0, 120 * notches), Qt::NoScrollPhase, after};
}

struct WheelCase {
  const char* name;
  std::vector<WheelStep> steps;
  bool refreshes;
};

class DashboardWheelPull : public DashboardScreen, public ::testing::WithParamInterface<WheelCase> {};

TEST_P(DashboardWheelPull, APullPastTheTopRefreshesAndSmallStepsDoNot) {
  phone.fake().location().initialStatus = LocationAuthorizationStatus::denied;
  load();
  phone.fakeBackend()->setHolding(true);
  QQuickItem* paired = item("pairedDashboard");
  const QPointF at(200, 420);
  ulong timestamp = 1000;
  for (const WheelStep& step : GetParam().steps) {
    phone.advance(step.after);
    timestamp += ulong(step.after * 1000);
    const bool fromPad = step.phase != Qt::NoScrollPhase;
    QWheelEvent event(at, phone.window().mapToGlobal(at), step.pixelDelta, step.angleDelta, Qt::NoButton,
                      Qt::NoModifier, step.phase, false, Qt::MouseEventNotSynthesized,
                      fromPad ? touchpad() : QPointingDevice::primaryPointingDevice());
    event.setTimestamp(timestamp);
    QCoreApplication::sendEvent(&phone.window(), &event);
  }
  phone.advance(0.3);
  EXPECT_EQ(paired->property("refreshing").toBool(), GetParam().refreshes);
  EXPECT_EQ(item("refreshIndicator")->isVisible(), GetParam().refreshes);
  expectNoWarnings();
}

INSTANTIATE_TEST_SUITE_P(
    Wheel, DashboardWheelPull,
    ::testing::Values(
        WheelCase{
            "TouchpadPull", {pad(0, Qt::ScrollBegin), pad(18), pad(18), pad(18), pad(18), pad(0, Qt::ScrollEnd)}, true},
        WheelCase{"ShortTouchpadPulls",
                  {pad(0, Qt::ScrollBegin), pad(20), pad(20), pad(0, Qt::ScrollEnd), pad(0, Qt::ScrollBegin), pad(20),
                   pad(20), pad(0, Qt::ScrollEnd)},
                  false},
        WheelCase{
            "TouchpadPushedUp", {pad(0, Qt::ScrollBegin), pad(-30), pad(-30), pad(-30), pad(0, Qt::ScrollEnd)}, false},
        WheelCase{"WheelTurnedQuickly", {notch(1), notch(1), notch(1)}, true}, WheelCase{"OneNotch", {notch(1)}, false},
        WheelCase{"NotchesFarApart", {notch(1), notch(1, 0.5), notch(1, 0.5), notch(1, 0.5)}, false},
        WheelCase{"WheelTurnedDown", {notch(-1), notch(-1), notch(-1), notch(-1)}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DashboardFrame, HeartPulseFollowsReduceMotionAndTheScene) {
  load();
  QQuickItem* glyph = item("heartGlyph");
  ASSERT_TRUE(glyph);
  EXPECT_TRUE(root->property("heartBeat").toBool());
  // It swings between 0.94 and 1.16 every 1.1 s, drawn in steps of 1/32 (under a pixel), so a
  // swing redraws the heart 8 times rather than on each of its 69 frames.
  double low = 2, high = 0;
  QSet<double> drawn;
  for (int frame = 0; frame < 150; ++frame) {
    phone.advance(0.016);
    low = std::min(low, glyph->scale());
    high = std::max(high, glyph->scale());
    EXPECT_DOUBLE_EQ(glyph->scale() * 32, std::round(glyph->scale() * 32)) << "frame " << frame;
    drawn.insert(glyph->scale());
  }
  EXPECT_NEAR(low, 0.94, 0.005);
  EXPECT_NEAR(high, 1.16, 0.005);
  EXPECT_LE(drawn.size(), 8);

  // Stopped at once, without animation.
  phone.fake().accessibility().setReduceMotion(true);
  phone.settle();
  EXPECT_FALSE(root->property("heartBeat").toBool());
  EXPECT_DOUBLE_EQ(glyph->scale(), 1);
  phone.advance(0.6);
  EXPECT_DOUBLE_EQ(glyph->scale(), 1);

  phone.fake().accessibility().setReduceMotion(false);
  phone.settle();
  EXPECT_TRUE(root->property("heartBeat").toBool());
  phone.advance(0.55);
  EXPECT_GT(glyph->scale(), 0.96);

  phone.fake().lifecycle().setApplicationState(ApplicationState::background);
  phone.settle();
  EXPECT_FALSE(root->property("heartBeat").toBool());
  EXPECT_DOUBLE_EQ(glyph->scale(), 1);
  phone.fake().lifecycle().setApplicationState(ApplicationState::active);
  phone.settle();
  EXPECT_TRUE(root->property("heartBeat").toBool());
  expectNoWarnings();
}

TEST_F(DashboardFrame, PartnerNameMarkupIsShownLiterally) {
  load(QStringLiteral("<b>x</b>"));
  QQuickItem* name = itemNamed(column(Person::partner), "nameText");
  ASSERT_TRUE(name);
  EXPECT_EQ(name->property("text").toString(), "<b>x</b>");
  QList<QQuickItem*> all;
  collectItems(root, all);
  int outsideStage = 0;
  for (QQuickItem* i : all) {
    if (!i->inherits("QQuickText") || !i->property("text").toString().contains("<b>x</b>")) continue;
    // Text.PlainText
    EXPECT_EQ(i->property("textFormat").toInt(), 0) << i->property("text").toString().toStdString();
    if (!item("twinMascotStage")->isAncestorOf(i)) ++outsideStage;
  }
  // The header row names the partner as well.
  EXPECT_GE(outsideStage, 1);
  expectNoWarnings();
}

struct HeightCase {
  int height;
  double selected, unselected, area;
};

class DashboardHeights : public DashboardScreen, public ::testing::WithParamInterface<HeightCase> {};

TEST_P(DashboardHeights, StageAndColumnFollowTheHeight) {
  const HeightCase& c = GetParam();
  load(QStringLiteral("小雨"), c.height);
  phone.advance(0.5);
  // The partner is focused at start.
  EXPECT_EQ(itemNamed(column(Person::partner), "stageMascot")->property("size").toDouble(), c.selected);
  EXPECT_EQ(itemNamed(column(Person::me), "stageMascot")->property("size").toDouble(), c.unselected);
  EXPECT_EQ(itemNamed(column(Person::me), "mascotArea")->height(), c.area);
  EXPECT_EQ(itemNamed(column(Person::partner), "mascotArea")->height(), c.area);
  // Both columns share the row around the heart.
  EXPECT_NEAR(column(Person::me)->width(), column(Person::partner)->width(), 1);
  EXPECT_EQ(item("heartButton")->width(), 44);

  // The column is at least the screen tall, margins 18 and the dock at the bottom.
  QQuickItem* scroller = item("dashboardScroller");
  const double contentHeight = scroller->property("contentHeight").toDouble();
  EXPECT_GE(contentHeight, c.height);
  const QRectF dock = item("careDockCard")
                          ->mapRectToItem(scroller->property("contentItem").value<QQuickItem*>(),
                                          QRectF(0, 0, item("careDockCard")->width(), item("careDockCard")->height()));
  EXPECT_NEAR(dock.bottom(), contentHeight - 12, 0.5);
  EXPECT_NEAR(dock.left(), 18, 0.5);
  EXPECT_NEAR(dock.width(), 393 - 36, 0.5);
  expectNoWarnings();
}

INSTANTIATE_TEST_SUITE_P(Heights, DashboardHeights,
                         ::testing::Values(HeightCase{667, 84, 72, 90}, HeightCase{850, 94, 80, 100},
                                           HeightCase{932, 94, 80, 100}),
                         [](const auto& info) { return std::to_string(info.param.height); });

}  // namespace
}  // namespace duovella::testing
