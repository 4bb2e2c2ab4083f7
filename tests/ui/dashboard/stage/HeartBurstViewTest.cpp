// The burst view through its loaded items: each element's start pose, its staggered rise to the
// end pose, independent bursts in one list, and touches passing through to what lies beneath.

#include <gtest/gtest.h>

#include "ui/dashboard/DashboardScreenTestSupport.h"
#include "ui/dashboard/stage/DashboardHeartBursts.h"

namespace duovella::testing {
namespace {

// Plays bursts in a scene where a Repeater makes one view per entry of a DashboardHeartBursts
// model, which the tests change through the root's alias. Views follow the model, so a test
// settles after a change, fetches the views again and then reads element poses as the clock
// advances. A burst that has reached its end pose stays in the list until a test removes it.
const QString kBurstScene = QStringLiteral(R"QML(
import QtQuick
import Duovella
Item {
    property int taps: 0
    property alias bursts: list
    DashboardHeartBursts { id: list }
    // Keeps the animation timer running, as the dashboard's own animations do, so that a burst
    // starts from a timer that is already ticking.
    Item { NumberAnimation on x { from: 0; to: 1; duration: 1000; loops: Animation.Infinite } }
    MouseArea { anchors.fill: parent; onClicked: parent.taps += 1 }
    Item {
        objectName: "burstHost"
        x: 100; y: 300; width: 100; height: 100
        Repeater { model: list; FloatingHeartsBurstView { anchors.fill: parent } }
    }
})QML");

// One element's animated state at a moment; x and y are the shift from its laid-out place, not the
// item's own position.
struct Pose {
  double scale, opacity, x, y;
};

Pose poseOf(QQuickItem* element) {
  QObject* shift = nullptr;
  // The shift is a transform object and no visual item, so it is found among the QObject children
  // by its class name, without needing that class's header.
  for (QObject* child : element->children())
    if (child->inherits("QQuickTranslate")) shift = child;
  // Without a translate x and y are NAN, which fails every comparison, so a missing shift cannot
  // pass for a shift of 0.
  return Pose{element->scale(), element->opacity(), shift ? shift->property("x").toDouble() : NAN,
              shift ? shift->property("y").toDouble() : NAN};
}

class HeartBurstView : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(phone.load(kBurstScene));
    // A borrowed pointer: the model belongs to the loaded scene and is valid only as long as that
    // scene.
    list = phone.root()->property("bursts").value<DashboardHeartBursts*>();
    ASSERT_TRUE(list);
    // Gives the scene's endless animation time to get under way before a test adds its first
    // burst.
    phone.advance(0.1);
  }
  QList<QQuickItem*> views() { return itemsNamed(phone.root(), "heartBurst"); }
  QList<QQuickItem*> elements(QQuickItem* view) { return itemsNamed(view, "burstElement"); }

  WarningCollector warnings;
  ScreenPhone phone;
  DashboardHeartBursts* list = nullptr;
};

TEST_F(HeartBurstView, ElementsRiseOneAfterAnotherAndFadeOut) {
  list->appendPoke();
  // Creates the view while its elements are still at their start pose, which the exact comparisons
  // below rely on.
  phone.settle();
  ASSERT_EQ(views().size(), 1);
  const auto els = elements(views()[0]);
  ASSERT_EQ(els.size(), 7);
  EXPECT_EQ(els[3]->property("text").toString(), "✨");
  EXPECT_EQ(els[3]->property("font").value<QFont>().pixelSize(), 28);
  // Start pose of element 0: 9.72 points left, 6 up, small and nearly opaque.
  Pose start = poseOf(els[0]);
  EXPECT_DOUBLE_EQ(start.scale, 0.35);
  EXPECT_NEAR(start.opacity, 0.98, 1e-6);
  EXPECT_NEAR(start.x, -9.72, 1e-9);
  EXPECT_DOUBLE_EQ(start.y, -6);

  // At 0.09 s element 3 (delay 0.105 s) has not moved yet, element 0 has.
  phone.advance(0.09);
  EXPECT_DOUBLE_EQ(poseOf(els[3]).scale, 0.35);
  EXPECT_GT(poseOf(els[0]).scale, 0.35);

  phone.advance(1.1);  // past 1.13 s: every element at its end pose
  // The clock is at 0.09 + 1.1 = 1.19 s; even the last element, started at 0.21 s, has had 0.98 s
  // to finish.
  const Pose end3 = poseOf(els[3]);
  EXPECT_NEAR(end3.scale, 1.12, 1e-6);
  EXPECT_NEAR(end3.opacity, 0, 1e-6);
  EXPECT_NEAR(end3.x, 0, 1e-6);
  EXPECT_NEAR(end3.y, -146, 1e-6);
  const Pose end0 = poseOf(els[0]);
  EXPECT_NEAR(end0.x, -54, 1e-6);
  EXPECT_NEAR(end0.y, -92, 1e-6);
  const QStringList problems = warnings.take();
  EXPECT_TRUE(problems.isEmpty()) << problems.join("\n").toStdString();
}

TEST_F(HeartBurstView, BurstsPlayIndependentlyAndLeaveByTheirId) {
  const QString first = list->appendPoke();
  // The head start puts the two bursts in clearly different phases, so a shared animation would
  // show up in the scales below.
  phone.advance(0.5);
  const QString second = list->appendPoke();
  phone.settle();
  ASSERT_EQ(views().size(), 2);
  // Matches the views by burst id, so the test does not depend on their order in the item tree.
  QQuickItem* firstView = views()[0]->property("burstId").toString() == first ? views()[0] : views()[1];
  QQuickItem* secondView = firstView == views()[0] ? views()[1] : views()[0];
  EXPECT_GT(poseOf(elements(firstView)[0]).scale, 0.6);
  EXPECT_DOUBLE_EQ(poseOf(elements(secondView)[0]).scale, 0.35);

  list->removeById(first);
  phone.settle();
  ASSERT_EQ(views().size(), 1);
  // The same item must survive, not just the same id: rebuilding the view would restart its
  // animation when another burst leaves.
  EXPECT_EQ(views()[0], secondView);
  EXPECT_EQ(views()[0]->property("burstId").toString(), second);
  const QStringList problems = warnings.take();
  EXPECT_TRUE(problems.isEmpty()) << problems.join("\n").toStdString();
}

TEST_F(HeartBurstView, CatchBurstShowsTheGestureLargestAndTapsPassThrough) {
  list->replaceWithCatch(QStringLiteral(u"\u26A1\uFE0F"));
  phone.settle();
  ASSERT_EQ(views().size(), 1);
  const auto els = elements(views()[0]);
  ASSERT_EQ(els.size(), 3);
  EXPECT_EQ(els[1]->property("text").toString(), QStringLiteral(u"\u26A1\uFE0F"));
  EXPECT_EQ(els[1]->property("font").value<QFont>().pixelSize(), 22);
  // The click lands in the middle of the host, which the burst view fills, so the tap is counted
  // only if the view lets it through.
  phone.click(phone.find("burstHost"));
  EXPECT_EQ(phone.root()->property("taps").toInt(), 1);
  const QStringList problems = warnings.take();
  EXPECT_TRUE(problems.isEmpty()) << problems.join("\n").toStdString();
}

}  // namespace
}  // namespace duovella::testing
