// The bottom sheet as its hosts use it: it lands at its detent even when the detent changes while it
// slides in or after a swipe that did not close it, and the settings sheet's surface gradient
// starts at the sheet's top edge, drag strip included.

#include <gtest/gtest.h>

#include <QColor>
#include <algorithm>
#include <cstdlib>

#include "model/MascotAvatarStyle.h"
#include "screen_support/ScreenPhone.h"
#include "ui/kit/MascotStyles.h"
#include "ui/kit/Theme.h"
#include "ui/settings/SettingsSheetStyle.h"

namespace duovella {
namespace {

using testing::ScreenPhone;

const QString kHost = QStringLiteral(R"QML(
import QtQuick
import Duovella
Item {
    property bool open: false
    property real detent: 640
    BottomSheet {
        objectName: "sheet"
        open: parent.open
        sheetHeight: parent.detent
        onDismissed: parent.open = false
    }
})QML");

class BottomSheetTest : public ::testing::Test {
 protected:
  void TearDown() override {
    const QStringList seen = warnings.take();
    EXPECT_TRUE(seen.isEmpty()) << seen.join("\n").toStdString();
  }
  double panelTop() { return phone.sceneRect(phone.find("sheetPanel")).top(); }

  testing::WarningCollector warnings;
  ScreenPhone phone;
};

TEST_F(BottomSheetTest, ARefitWhileTheSheetMovesLandsAtTheNewDetent) {
  ASSERT_TRUE(phone.load(kHost, 393, 852));
  QQuickItem* host = phone.root();
  host->setProperty("open", true);
  phone.advance(0.1);
  EXPECT_GT(panelTop(), 852 - 640);
  // The content refits while the sheet is still sliding in.
  host->setProperty("detent", 470);
  phone.advance(0.5);
  EXPECT_DOUBLE_EQ(panelTop(), 852 - 470);

  // A short swipe springs back; a refit during the spring back is followed too.
  const QRectF handle = phone.sceneRect(phone.find("sheetDragHandle"));
  phone.drag(handle.center(), handle.center() + QPointF(0, 60));
  EXPECT_TRUE(host->property("open").toBool());
  host->setProperty("detent", 520);
  phone.advance(0.5);
  EXPECT_DOUBLE_EQ(panelTop(), 852 - 520);

  // A long one closes it, from where the finger let go.
  const QRectF moved = phone.sceneRect(phone.find("sheetDragHandle"));
  phone.drag(moved.center(), moved.center() + QPointF(0, 300));
  EXPECT_FALSE(host->property("open").toBool());
  EXPECT_GT(panelTop(), 852 - 520 + 250);
  phone.advance(0.5);
  EXPECT_FALSE(phone.find("sheet")->isVisible());
}

TEST_F(BottomSheetTest, PullingTheContentDownPastItsTopDragsTheSheetAndClosesIt) {
  ASSERT_TRUE(phone.load(QStringLiteral(R"QML(
import QtQuick
import Duovella
Item {
    property bool open: true
    BottomSheet {
        objectName: "sheet"
        open: parent.open
        sheetHeight: 600
        contentScroll: scroll
        onDismissed: parent.open = false
        Flickable {
            id: scroll
            objectName: "scroll"
            anchors.fill: parent
            contentHeight: 1200
            boundsBehavior: Flickable.DragOverBounds
        }
    }
})QML"),
                         393, 852));
  phone.advance(0.5);
  QQuickItem* host = phone.root();
  ASSERT_DOUBLE_EQ(panelTop(), 852 - 600);
  // Scrolled into its content, a pull down only scrolls back.
  phone.drag(QPointF(200, 700), QPointF(200, 400));
  phone.advance(1.0);
  phone.drag(QPointF(200, 400), QPointF(200, 550));
  phone.advance(0.5);
  EXPECT_TRUE(host->property("open").toBool());
  EXPECT_DOUBLE_EQ(panelTop(), 852 - 600);
  // At the top, a short pull springs back; a long one closes the sheet.
  phone.find("scroll")->setProperty("contentY", 0);
  phone.drag(QPointF(200, 400), QPointF(200, 450));
  phone.advance(0.5);
  EXPECT_TRUE(host->property("open").toBool());
  EXPECT_DOUBLE_EQ(panelTop(), 852 - 600);
  // The content gives under the finger at half its pace past the top.
  phone.drag(QPointF(200, 400), QPointF(200, 750));
  EXPECT_FALSE(host->property("open").toBool());
  phone.advance(0.5);
  EXPECT_FALSE(phone.find("sheet")->isVisible());
}

int channelDistance(const QColor& a, const QColor& b) {
  return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
}

TEST_F(BottomSheetTest, TheSettingsGradientStartsAtTheSheetsTopEdge) {
  for (const bool dark : {false, true}) {
    SCOPED_TRACE(dark ? "dark" : "light");
    ScreenPhone gatePhone;
    gatePhone.ui().setColorScheme(dark ? ColorScheme::dark : ColorScheme::light);
    ASSERT_TRUE(gatePhone.load(QStringLiteral("import Duovella\nPairingGateView { viewModel: App.viewModel }")));
    gatePhone.click(gatePhone.find("settingsButton"));
    gatePhone.advance(0.6);
    const QRectF panel = gatePhone.sceneRect(gatePhone.find("sheetPanel"));
    const QImage picture = gatePhone.grab();
    // In the drag strip, beside the indicator: the gradient's top over the canvas.
    const QColor strip = picture.pixelColor(60, int(panel.top()) + 10);
    const QColor top = SettingsSheetStyle::gradientTopColor(MascotStyles::Cloud);
    const QColor canvas = gatePhone.ui().theme()->canvasBase();
    const double a = top.alphaF();
    const QColor expected =
        QColor::fromRgbF(top.redF() * a + canvas.redF() * (1 - a), top.greenF() * a + canvas.greenF() * (1 - a),
                         top.blueF() * a + canvas.blueF() * (1 - a));
    EXPECT_LE(channelDistance(strip, expected), 8) << qPrintable(strip.name()) << " " << qPrintable(expected.name());
    EXPECT_GT(channelDistance(strip, canvas), 8);
    // The gradient ends in the canvas at the window's bottom edge.
    EXPECT_LE(channelDistance(picture.pixelColor(60, picture.height() - 3), canvas), 3);
  }
}

}  // namespace
}  // namespace duovella
