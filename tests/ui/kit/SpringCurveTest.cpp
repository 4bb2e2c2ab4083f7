// Springs as Qt Quick plays them: the fitted Bézier curve against the oscillator, the named eases
// against their own cubic, and animations through the manual animation driver.

#include <gtest/gtest.h>

#include <QColor>
#include <QEasingCurve>
#include <QPointF>
#include <algorithm>
#include <cmath>

#include "screen_support/ScreenPhone.h"
#include "ui/kit/SpringCurve.h"
#include "ui/kit/SpringTestSupport.h"
#include "ui/kit/Springs.h"

namespace duovella {
namespace {

using testing::kScreenSprings;
using testing::ScreenPhone;
using testing::ScreenSpring;

// The curve the way QML builds it from `easing.bezierCurve`.
QEasingCurve fromList(const QVariantList& list) {
  QEasingCurve curve(QEasingCurve::BezierSpline);
  for (qsizetype i = 0; i + 5 < list.size(); i += 6)
    curve.addCubicBezierSegment(QPointF(list[i].toDouble(), list[i + 1].toDouble()),
                                QPointF(list[i + 2].toDouble(), list[i + 3].toDouble()),
                                QPointF(list[i + 4].toDouble(), list[i + 5].toDouble()));
  return curve;
}

TEST(SpringCurveTest, FittedCurveFollowsTheOscillatorClosely) {
  for (const ScreenSpring& p : kScreenSprings) {
    SCOPED_TRACE(::testing::Message() << p.response << "/" << p.damping);
    const SpringCurve fitted{SpringMotion(p.response, p.damping)};
    const QEasingCurve curve = fromList(fitted.bezierCurve());
    EXPECT_EQ(fitted.durationMs(), int(std::ceil(fitted.motion().settleTime() * 1000)));
    double worst = 0;
    double peak = 0;
    for (int i = 0; i <= 4000; ++i) {
      const double progress = i / 4000.0;
      const double value = curve.valueForProgress(progress);
      worst = std::max(worst, std::abs(value - fitted.exactProgress(progress)));
      peak = std::max(peak, value);
    }
    // Within 0.12 % of the move everywhere, the landing on the target (up to 0.1 %) included.
    EXPECT_LT(worst, 0.0012);
    EXPECT_NEAR(peak - 1, fitted.motion().peakOvershoot(), 0.0015);
    EXPECT_EQ(curve.valueForProgress(0), 0);
    EXPECT_EQ(curve.valueForProgress(1), 1);
    EXPECT_EQ(fitted.segmentCount(), SpringCurve::kSegments);
  }
}

TEST(SpringCurveTest, SingletonFitsEachPairOnceAndNamesTheEases) {
  Springs springs;
  const SpringCurve& first = springs.fitted(0.22, 0.85);
  EXPECT_EQ(&springs.fitted(0.22, 0.85), &first);
  EXPECT_NE(&springs.fitted(0.15, 0.42), &first);
  EXPECT_EQ(springs.curve(0.22, 0.85), first.bezierCurve());
  EXPECT_EQ(springs.duration(0.22, 0.85), first.durationMs());

  // The eases against their cubic Bézier itself: x(t) solved for the progress, then y(t).
  struct Ease {
    QVariantList list;
    QPointF c1, c2;
  };
  const Ease eases[] = {{Springs::easeOut(), {0, 0}, {0.58, 1}}, {Springs::easeInOut(), {0.42, 0}, {0.58, 1}}};
  for (const Ease& e : eases) {
    const QEasingCurve curve = fromList(e.list);
    ASSERT_EQ(e.list.size(), 6);
    for (double progress : {0.1, 0.25, 0.5, 0.75, 0.9}) {
      const auto at = [&](double t, double p1, double p2) {
        const double u = 1 - t;
        return 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t;
      };
      double lo = 0, hi = 1;
      for (int i = 0; i < 60; ++i) (at((lo + hi) / 2, e.c1.x(), e.c2.x()) < progress ? lo : hi) = (lo + hi) / 2;
      // Qt solves the cubic for x approximately.
      EXPECT_NEAR(curve.valueForProgress(progress), at(lo, e.c1.y(), e.c2.y()), 5e-4) << progress;
    }
  }
  // Ease-out leaves at full speed and arrives gently; ease-in-out is symmetric.
  EXPECT_GT(fromList(Springs::easeOut()).valueForProgress(0.25), 0.35);
  EXPECT_NEAR(fromList(Springs::easeInOut()).valueForProgress(0.5), 0.5, 1e-4);
}

TEST(SpringCurveTest, SquishBouncesWhereTheFocusSpringBarelyOvershoots) {
  testing::WarningCollector warnings;
  ScreenPhone phone;
  ASSERT_TRUE(phone.load(QStringLiteral(R"QML(
import QtQuick
import Duovella
Item {
    Item { objectName: "focus"; Behavior on x { SpringNumberAnimation { response: 0.22; dampingFraction: 0.85 } } }
    Item { objectName: "squish"; Behavior on x { SpringNumberAnimation { response: 0.15; dampingFraction: 0.42 } } }
    Item { objectName: "eased"; Behavior on x { EaseOutAnimation { duration: 500 } } }
})QML")));
  for (const char* name : {"focus", "squish", "eased"}) phone.find(QString::fromLatin1(name))->setProperty("x", 100);
  QQuickItem* focus = phone.find("focus");
  QQuickItem* squish = phone.find("squish");
  QQuickItem* eased = phone.find("eased");
  std::vector<double> f, s, e;
  for (int frame = 0; frame < 60; ++frame) {
    phone.advance(0.016);
    f.push_back(focus->x());
    s.push_back(squish->x());
    e.push_back(eased->x());
  }
  const double focusPeak = *std::max_element(f.begin(), f.end());
  const double squishPeak = *std::max_element(s.begin(), s.end());
  EXPECT_GT(focusPeak, 100);
  EXPECT_LT(focusPeak, 100.7);
  EXPECT_GT(squishPeak, 115);
  // The squish swings back below the target after its peak.
  const auto top = std::max_element(s.begin(), s.end());
  EXPECT_LT(*std::min_element(top, s.end()), 99);
  EXPECT_GT(f[5], 50);  // well under way after 0.1 s
  EXPECT_EQ(f.back(), 100);
  EXPECT_EQ(s.back(), 100);
  // Ease-out never passes its target and stays ahead of a linear move (counted a frame later).
  EXPECT_LE(*std::max_element(e.begin(), e.end()), 100);
  for (int i = 2; i < 23; ++i) EXPECT_GT(e[i], 100 * (i + 1) * 0.016 / 0.5) << i;
  EXPECT_EQ(e.back(), 100);
  EXPECT_TRUE(warnings.take().isEmpty());
}

TEST(SpringCurveTest, ColoursFollowTheSameSpring) {
  testing::WarningCollector warnings;
  ScreenPhone phone;
  ASSERT_TRUE(phone.load(QStringLiteral(R"QML(
import QtQuick
import Duovella
Item {
    Rectangle {
        objectName: "tinted"
        property real level: 0
        color: "#000000"
        Behavior on color { SpringColorAnimation { response: 0.22; dampingFraction: 0.85 } }
        Behavior on level { SpringNumberAnimation { response: 0.22; dampingFraction: 0.85 } }
    }
})QML")));
  QQuickItem* tinted = phone.find("tinted");
  tinted->setProperty("color", QColor(200, 100, 0));
  tinted->setProperty("level", 200);
  const int half = Springs().duration(0.22, 0.85) / 2;
  phone.advance(half / 1000.0);
  const QColor mid = tinted->property("color").value<QColor>();
  const double level = tinted->property("level").toDouble();
  // Between the two colours, as far along as a number moved by the same spring.
  EXPECT_GT(mid.red(), 20);
  EXPECT_LT(mid.red(), 200);
  EXPECT_NEAR(mid.red(), level, 2);
  EXPECT_NEAR(mid.green(), level / 2, 2);
  phone.advance(1);
  EXPECT_EQ(tinted->property("color").value<QColor>(), QColor(200, 100, 0));
  EXPECT_TRUE(warnings.take().isEmpty());
}

}  // namespace
}  // namespace duovella
