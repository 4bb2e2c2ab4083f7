// The soft shadow drawn as a nine-patch of one blurred corner tile looks as the whole box blurred
// at once, at card sizes and at boxes smaller than two corners.

#include <gtest/gtest.h>

#include <QPainter>

#include "screen_support/ImageCompare.h"
#include "screen_support/ScreenPhone.h"
#include "ui/kit/SoftShadow.h"

namespace duovella {
namespace {

// Draws each box twice, once through the QML item and once from SoftShadow::render on a white
// image, and compares the two pictures.
TEST(SoftShadowTest, TheNinePatchLooksAsTheWholeBoxBlurred) {
  struct Case {
    int width, height;
    double radius, blur;
  };
  // The third box is the tight one: two corners of radius 26 need 52, more than its height of 50.
  // The last has square corners, so only the blur rounds its shadow.
  for (const Case& c : {Case{300, 140, 30, 12}, Case{220, 400, 24, 12}, Case{60, 50, 26, 12}, Case{180, 90, 0, 6}}) {
    SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height << " r" << c.radius << " b" << c.blur);
    testing::WarningCollector warnings;
    testing::ScreenPhone phone;
    ASSERT_TRUE(phone.load(QStringLiteral(R"QML(
import QtQuick
import Duovella
Rectangle {
    color: "white"
    SoftShadow { x: 20; y: 20; width: %1; height: %2; radius: %3; blur: %4; color: Qt.rgba(0, 0, 0, 0.28) }
})QML")
                               .arg(c.width)
                               .arg(c.height)
                               .arg(c.radius)
                               .arg(c.blur),
                           393, 852));
    // Same size and white ground as the loaded scene, so the pictures can be compared pixel for
    // pixel.
    QImage expected(393, 852, QImage::Format_ARGB32_Premultiplied);
    expected.fill(Qt::white);
    {
      // The inner scope ends the painter before the image is read. The offset of 20 matches the
      // item's x and y.
      QPainter painter(&expected);
      painter.drawImage(20, 20,
                        SoftShadow::render(QSize(c.width, c.height), c.radius, c.blur, QColor::fromRgbF(0, 0, 0, 0.28f)));
    }
    testing::ImageComparison::Options options;
    options.cellSize = 4;
    options.tolerance = 3;
    const auto result = testing::ImageComparison::compare(expected, phone.grab(), options);
    EXPECT_TRUE(result.matches()) << result.summary().toStdString();
    EXPECT_TRUE(warnings.take().isEmpty());
  }
}

}  // namespace
}  // namespace duovella
