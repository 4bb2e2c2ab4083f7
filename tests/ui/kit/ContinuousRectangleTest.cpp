// The continuous-corner rectangle as drawn: fill, gradient and inside border, corners cut as the
// path says, and no repainting unless its size or looks change.

#include <gtest/gtest.h>

#include <QImage>
#include <QQmlEngine>
#include <QQuickItem>

#include "screen_support/ScreenPhone.h"
#include "ui/kit/ContinuousCorners.h"
#include "ui/kit/ContinuousRectangle.h"

namespace duovella {
namespace {

using testing::ScreenPhone;

// Counts its paints.
class CountedRectangle : public ContinuousRectangle {
 public:
  void paint(QPainter* painter) override {
    ++paints;
    ContinuousRectangle::paint(painter);
  }
  static inline int paints = 0;
};

void registerCounted() {
  static const bool once = [] {
    qmlRegisterType<CountedRectangle>("KitTest", 1, 0, "CountedRectangle");
    return true;
  }();
  (void)once;
}

bool near(QColor a, QColor b, int tolerance = 3) {
  return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
         std::abs(a.blue() - b.blue()) <= tolerance && std::abs(a.alpha() - b.alpha()) <= tolerance;
}

TEST(ContinuousRectangleTest, DrawsFillBorderAndCorners) {
  testing::WarningCollector warnings;
  ScreenPhone phone;
  ASSERT_TRUE(phone.load(QStringLiteral(R"QML(
import QtQuick
import Duovella
Rectangle {
    color: "#ffffff"
    ContinuousRectangle {
        x: 20; y: 20; width: 160; height: 100
        radius: 24
        color: "#3060c0"
        borderWidth: 3
        borderColor: "#000000"
    }
    ContinuousRectangle {
        objectName: "gradient"
        x: 20; y: 140; width: 160; height: 100
        radius: 24
        gradientColors: ["#ff0000", "#0000ff"]
    }
    ContinuousRectangle {
        x: 20; y: 260; width: 160; height: 100
        radius: 24
        gradientColors: ["#ff0000", "#0000ff"]
        gradientDirection: ContinuousRectangle.Diagonal
    }
})QML"),
                         200, 380));
  const QImage image = phone.grab();
  ASSERT_FALSE(image.isNull());
  const auto at = [&](double x, double y) { return image.pixelColor(int(x), int(y)); };
  // Inside: the fill; the border lies inside the outline; outside the corner: the page.
  EXPECT_TRUE(near(at(100, 70), QColor(0x30, 0x60, 0xc0)));
  EXPECT_TRUE(near(at(100, 21), Qt::black));
  EXPECT_TRUE(near(at(100, 24), QColor(0x30, 0x60, 0xc0)));
  EXPECT_TRUE(near(at(100, 19), Qt::white));
  EXPECT_TRUE(near(at(21, 21), Qt::white));
  // The corner leaves the edge earlier than a circular one (1.528 × 24 ≈ 36.7 points from the
  // corner point) and so curves away from it more gently.
  const QPainterPath path = ContinuousCorners::path(QRectF(0, 0, 160, 100), 24);
  QPainterPath circular;
  circular.addRoundedRect(QRectF(0, 0, 160, 100), 24, 24);
  EXPECT_TRUE(circular.contains(QPointF(20, 0.6)));
  EXPECT_FALSE(path.contains(QPointF(20, 0.6)));
  EXPECT_TRUE(path.contains(QPointF(37, 0.05)));
  // Drawn so: that pixel of the top row is mostly the page, not the border.
  EXPECT_GT(at(20 + 20, 20).red(), 128);
  EXPECT_TRUE(near(at(20 + 60, 20), Qt::black));
  // The gradient runs top to bottom.
  EXPECT_GT(at(100, 143).red(), 200);
  EXPECT_LT(at(100, 143).blue(), 60);
  EXPECT_GT(at(100, 237).blue(), 200);
  EXPECT_TRUE(near(at(30, 190), at(170, 190), 2));
  // The diagonal one from the top-leading corner to the bottom-trailing one.
  EXPECT_GT(at(36, 310).red(), at(164, 310).red() + 100);
  EXPECT_TRUE(near(at(60, 350), at(110, 270), 4));
  EXPECT_TRUE(warnings.take().isEmpty());
}

TEST(ContinuousRectangleTest, RepaintsOnlyWhenSizeOrLooksChange) {
  registerCounted();
  testing::WarningCollector warnings;
  ScreenPhone phone;
  ASSERT_TRUE(phone.load(QStringLiteral(R"QML(
import QtQuick
import KitTest
Item {
    CountedRectangle { objectName: "shape"; width: 120; height: 60; radius: 18; color: "#80c0ff" }
})QML")));
  QQuickItem* shape = phone.find("shape");
  ASSERT_TRUE(shape);
  // Each grab draws a frame, which paints the item only if it asked to be.
  const auto frame = [&] {
    phone.advance(0.1);
    phone.grab();
  };
  frame();
  const int drawn = CountedRectangle::paints;
  EXPECT_GE(drawn, 1);
  // Moved, or given the looks it has: the same picture.
  shape->setX(40);
  shape->setY(12);
  shape->setProperty("color", QColor("#80c0ff"));
  shape->setProperty("radius", 18);
  frame();
  EXPECT_EQ(CountedRectangle::paints, drawn);
  // Each real change paints once.
  shape->setProperty("color", QColor("#ff8080"));
  frame();
  EXPECT_EQ(CountedRectangle::paints, drawn + 1);
  shape->setProperty("borderWidth", 2);
  frame();
  EXPECT_EQ(CountedRectangle::paints, drawn + 2);
  shape->setWidth(140);
  frame();
  EXPECT_EQ(CountedRectangle::paints, drawn + 3);
  frame();
  frame();
  EXPECT_EQ(CountedRectangle::paints, drawn + 3);
  EXPECT_TRUE(warnings.take().isEmpty());
}

}  // namespace
}  // namespace duovella
