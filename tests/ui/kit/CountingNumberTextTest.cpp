// Counting numbers: how two texts line up place by place, and the roll as played through the
// manual animation driver, with reduce motion off and on.

#include <gtest/gtest.h>

#include <QQuickItem>

#include "screen_support/ScreenPhone.h"
#include "ui/kit/NumberRoll.h"

namespace duovella {
namespace {

using testing::ScreenPhone;
using Place = NumberRoll::Place;

// Places are matched from the last character backwards, so units stay under units when the lengths
// differ. For "99" to "100" the two nines pair with the two zeros and the new "1" is left without
// a partner.
TEST(CountingNumberTextTest, PlacesLineUpFromTheRight) {
  struct Case {
    QString from, to;
    // Listed left to right; an empty string marks a place that one of the two texts does not have.
    std::vector<Place> places;
  };
  const Case cases[] = {
      {"45", "62", {{"4", "6"}, {"5", "2"}}},
      {"45", "49", {{"4", "4"}, {"5", "9"}}},
      {"99", "100", {{"", "1"}, {"9", "0"}, {"9", "0"}}},
      {"100", "7", {{"1", ""}, {"0", ""}, {"0", "7"}}},
      {"6,420", "6,512", {{"6", "6"}, {",", ","}, {"4", "5"}, {"2", "1"}, {"0", "2"}}},
      {"7h 20m", "10h 05m", {{"", "1"}, {"7", "0"}, {"h", "h"}, {" ", " "}, {"2", "0"}, {"0", "5"}, {"m", "m"}}},
      {"", "18%", {{"", "1"}, {"", "8"}, {"", "%"}}},
      // A character made of several code points stays one place.
      {"5⚡️", "6⚡️", {{"5", "6"}, {"⚡️", "⚡️"}}},
  };
  for (const Case& c : cases) EXPECT_EQ(NumberRoll::places(c.from, c.to), c.places) << c.from.toStdString();
  // A rolling place slides up by one line: the old character leaves, the new arrives.
  EXPECT_EQ(NumberRoll::leavingOffset(0), 0);
  // Offsets are in line heights, negative upwards: the old character goes from 0 to -1 while the
  // new one goes from 1 to 0.
  EXPECT_EQ(NumberRoll::leavingOffset(1), -1);
  EXPECT_EQ(NumberRoll::arrivingOffset(0), 1);
  EXPECT_EQ(NumberRoll::arrivingOffset(1), 0);
  // Progress can pass 1 when the animation overshoots, and opacity must stay within 0 and 1.
  EXPECT_EQ(NumberRoll::leavingOpacity(1.02), 0);
  EXPECT_EQ(NumberRoll::arrivingOpacity(1.02), 1);
  EXPECT_EQ(NumberRoll::width(10, 20, 0.5), 15);
  // Width stops at its target too: unclamped, 10 + 10 × 1.02 would give 20.2 and the text would
  // briefly be too wide.
  EXPECT_EQ(NumberRoll::width(10, 20, 1.02), 20);
}

// Each roll test starts from "45", so the first change of text is what sets off the first roll.
const QString kScene = QStringLiteral(R"QML(
import QtQuick
import Duovella
Item {
    CountingNumberText { objectName: "score"; x: 20; y: 40; text: "45"; font.pixelSize: 34; font.weight: Font.ExtraBold }
})QML");

// One place of the roll at a single moment, with positions and height in the place's own
// coordinates.
struct Pose {
  QString from, to;
  double leavingY, arrivingY, height;
};

// The places of the roll in progress, left to right.
std::vector<Pose> poses(ScreenPhone& phone) {
  std::vector<Pose> list;
  for (QQuickItem* place : phone.findAll("countingPlace")) {
    // Hidden places are skipped, so an empty list means that no roll is showing.
    if (!place->isVisible()) continue;
    QQuickItem* leaving = nullptr;
    QQuickItem* arriving = nullptr;
    // The two characters are told apart by object name, not by child order. Both must exist in a
    // visible place, as their text is read below.
    for (QQuickItem* child : place->childItems()) {
      if (child->objectName() == QLatin1String("countingLeaving")) leaving = child;
      if (child->objectName() == QLatin1String("countingArriving")) arriving = child;
    }
    // A hidden leaving character counts as resting at 0, whatever y it holds.
    list.push_back({leaving->property("text").toString(), arriving->property("text").toString(),
                    leaving->isVisible() ? leaving->y() : 0, arriving->y(), place->height()});
  }
  return list;
}

TEST(CountingNumberTextTest, ChangedDigitsRollUpToTheNewValue) {
  testing::WarningCollector warnings;
  ScreenPhone phone;
  ASSERT_TRUE(phone.load(kScene));
  QQuickItem* score = phone.find("score");
  ASSERT_TRUE(score);
  // The same item shows the text at rest before and after the roll, so the later checks compare
  // against this pointer.
  QQuickItem* rest = phone.find("countingText");
  EXPECT_EQ(phone.findText("45"), rest);
  EXPECT_EQ(rest->property("font").value<QFont>().pixelSize(), 34);
  EXPECT_GT(score->baselineOffset(), 20);

  score->setProperty("text", "62");
  // Settling lets the change take effect and the roll begin, but does not play it to its end.
  phone.settle();
  EXPECT_TRUE(score->property("rolling").toBool());
  EXPECT_FALSE(rest->isVisible());
  int between = 0;
  // At most 40 frames of 0.016 s, or 0.64 s, so a roll that never ends cannot hang the test.
  for (int frame = 0; frame < 40 && score->property("rolling").toBool(); ++frame) {
    phone.advance(0.016);
    const std::vector<Pose> places = poses(phone);
    // The roll may end within the advance just made, leaving no places to measure.
    if (places.empty()) break;
    ASSERT_EQ(places.size(), 2u);
    EXPECT_EQ(places[0].from, "4");
    EXPECT_EQ(places[0].to, "6");
    // Both digits of a place are on their way up: the old above its line, the new below it.
    for (const Pose& p : places) {
      // Half a pixel of slack below the line, and 5% of the height above for an overshoot.
      EXPECT_LE(p.leavingY, 0.5);
      EXPECT_GE(p.leavingY, -1.05 * p.height);
      if (p.arrivingY > 0.5 && p.arrivingY < p.height - 0.5 && p.leavingY < -0.5) ++between;
    }
  }
  // Counted per place, not per frame: with two places moving together, three frames in mid-roll
  // are enough.
  EXPECT_GE(between, 6);
  phone.advance(1);
  EXPECT_FALSE(score->property("rolling").toBool());
  EXPECT_EQ(phone.findText("62"), rest);
  EXPECT_TRUE(rest->isVisible());
  EXPECT_TRUE(warnings.take().isEmpty());
}

TEST(CountingNumberTextTest, UnchangedPlacesStayPut) {
  ScreenPhone phone;
  ASSERT_TRUE(phone.load(kScene));
  phone.find("score")->setProperty("text", "49");
  // Early enough in the roll that the changed digit is still below its line. From "45" to "49" the
  // "4" is already at 0 and only the second place moves.
  phone.advance(0.08);
  const std::vector<Pose> places = poses(phone);
  ASSERT_EQ(places.size(), 2u);
  EXPECT_EQ(places[0].arrivingY, 0);
  EXPECT_GT(places[1].arrivingY, 0);
}

TEST(CountingNumberTextTest, NothingMovesWithReduceMotion) {
  testing::WarningCollector warnings;
  ScreenPhone phone;
  // Set before loading, so the scene never exists with motion allowed.
  phone.fake().accessibility().setReduceMotion(true);
  ASSERT_TRUE(phone.load(kScene));
  QQuickItem* score = phone.find("score");
  score->setProperty("text", "62");
  phone.settle();
  EXPECT_FALSE(score->property("rolling").toBool());
  EXPECT_EQ(phone.findText("62"), phone.find("countingText"));
  // Watches another 0.16 s in case a roll starts late.
  for (int frame = 0; frame < 10; ++frame) {
    phone.advance(0.016);
    EXPECT_TRUE(poses(phone).empty());
    EXPECT_TRUE(phone.find("countingText")->isVisible());
  }
  // Switched on during a roll: the new value shows at once.
  phone.fake().accessibility().setReduceMotion(false);
  phone.settle();
  score->setProperty("text", "70");
  // The roll must be under way before the setting changes, or the checks below would prove
  // nothing.
  phone.advance(0.05);
  EXPECT_TRUE(score->property("rolling").toBool());
  phone.fake().accessibility().setReduceMotion(true);
  // No time is advanced here, so it is the setting that ends the roll, not its duration.
  phone.settle();
  EXPECT_FALSE(score->property("rolling").toBool());
  EXPECT_EQ(phone.findText("70"), phone.find("countingText"));
  EXPECT_TRUE(warnings.take().isEmpty());
}

}  // namespace
}  // namespace duovella
