// The weather bar as loaded QML: only a refused location access makes the bar open the location
// settings; placeholders and the comparison line show a partner's name as plain text.

#include <gtest/gtest.h>

#include <QQmlContext>

#include "screen_support/ScreenPhone.h"
#include "services/DualCityWeatherService.h"

namespace duovella {
namespace {

using testing::ScreenPhone;
using Status = LocationAuthorizationStatus;

// Shows the weather bar with inputs taken from root context properties, reads the chips' texts
// back and counts taps through the fake system settings. load() sets the properties before it
// loads the scene, because the bindings look up status, myCity and partnerCity while the items are
// created. The last test has its own scene, bound to the app's view model instead.
const char* kScene = R"QML(
import QtQuick
import Duovella
Item {
    DualCityWeatherBar {
        objectName: "bar"
        x: 20
        y: 100
        width: parent.width - 40
        myWeather: myCity
        partnerName: "<b>x</b>"
        partnerWeather: partnerCity
        authStatus: status
        themeTint: Mascot.primaryTint(Mascot.styleOf("cloud"))
    }
})QML";

CityWeatherSnapshot hangzhou() { return CityWeatherSnapshot{QStringLiteral("杭州"), 30.29, 120.16, 12.5, 61, true}; }

class WeatherBarScreenTest : public ::testing::Test {
 protected:
  void load(Status status, QVariant mine, QVariant partner) {
    QQmlContext* context = phone.engine().rootContext();
    // Passed as a plain int, the form in which the bar takes its authStatus.
    context->setContextProperty(QStringLiteral("status"), int(status));
    context->setContextProperty(QStringLiteral("myCity"), mine);
    context->setContextProperty(QStringLiteral("partnerCity"), partner);
    ASSERT_TRUE(phone.load(QString::fromUtf8(kScene)));
  }
  QString text(const char* chip) {
    // Both chips contain an item named chipText, so the chip has to be found first and the text
    // searched for inside it.
    return phone.find(QLatin1String(chip))
        ->findChild<QQuickItem*>(QStringLiteral("chipText"))
        ->property("text")
        .toString();
  }
  // A total over the phone's lifetime; loading another scene does not reset it.
  int opened() { return phone.fake().systemSettings().locationSettingsOpened(); }

  testing::WarningCollector warnings;
  ScreenPhone phone;
};

TEST_F(WeatherBarScreenTest, RefusedAccessMakesTheWholeBarOpenTheLocationSettings) {
  for (Status status : {Status::denied, Status::restricted}) {
    ScreenPhone& p = phone;
    // An invalid QVariant reaches QML as undefined, which the bar reads as no weather.
    load(status, QVariant(), QVariant());
    EXPECT_EQ(text("myCityChip"), QStringLiteral("未开启定位 · 去开启 ↗"));
    // The second status starts from the 2 openings of the first, so only the difference is
    // checked.
    const int before = opened();
    p.click(p.find(QStringLiteral("bar")));
    // A tap on a chip has to count exactly once: the chip may neither swallow it nor open the
    // settings a second time.
    p.click(p.find(QStringLiteral("partnerCityChip")));
    EXPECT_EQ(opened(), before + 2) << int(status);
  }
  const QStringList left = warnings.take();
  EXPECT_TRUE(left.isEmpty()) << left.join("\n").toStdString();
}

TEST_F(WeatherBarScreenTest, NotRefusedAccessTakesNoTaps) {
  for (Status status : {Status::notDetermined, Status::authorizedWhenInUse}) {
    load(status, QVariant(), QVariant::fromValue(hangzhou()));
    // Granted access without weather shows the same placeholder as undecided access, since both
    // are still waiting for data.
    EXPECT_EQ(text("myCityChip"), QStringLiteral("定位天气中..."));
    EXPECT_EQ(text("partnerCityChip"), QStringLiteral("杭州 13°C"));
    phone.click(phone.find(QStringLiteral("bar")));
  }
  // Checked once after both statuses, because the total would keep any earlier opening.
  EXPECT_EQ(opened(), 0);
  const QStringList left = warnings.take();
  EXPECT_TRUE(left.isEmpty()) << left.join("\n").toStdString();
}

TEST_F(WeatherBarScreenTest, PartnerNameIsShownAsPlainText) {
  // Own weather present and the partner's missing puts the name into both the placeholder and the
  // comparison line.
  load(Status::notDetermined, QVariant::fromValue(hangzhou()), QVariant());
  QQuickItem* placeholder =
      phone.find(QStringLiteral("partnerCityChip"))->findChild<QQuickItem*>(QStringLiteral("chipText"));
  // The tags must survive in the string itself; the format check that follows makes sure they are
  // not rendered as bold.
  EXPECT_EQ(placeholder->property("text").toString(), QStringLiteral("待<b>x</b>同步"));
  EXPECT_EQ(placeholder->property("textFormat").toInt(), 0);  // Text.PlainText
  QQuickItem* comparison = phone.find(QStringLiteral("weatherComparison"));
  EXPECT_EQ(comparison->property("text").toString(),
            DualCityWeatherService::comparisonHint(hangzhou(), std::nullopt, QStringLiteral("<b>x</b>"),
                                                   Status::notDetermined));
  // The equality above would also hold if the service left the name out, so its presence is
  // checked separately.
  EXPECT_TRUE(comparison->property("text").toString().contains(QStringLiteral("<b>x</b>")));
  EXPECT_EQ(comparison->property("textFormat").toInt(), 0);
  const QStringList left = warnings.take();
  EXPECT_TRUE(left.isEmpty()) << left.join("\n").toStdString();
}

TEST_F(WeatherBarScreenTest, TakesTheViewModelsStatusAndSnapshotWeather) {
  phone.engine().rootContext()->setContextProperty(QStringLiteral("unused"), 0);
  // Binds the view model's properties directly, so a type the bar cannot accept would surface as a
  // warning or a wrong status.
  ASSERT_TRUE(phone.load(QStringLiteral(R"QML(
import QtQuick
import Duovella
Item {
    DualCityWeatherBar {
        objectName: "bar"
        width: parent.width
        myWeather: App.viewModel.mySnapshot.cityWeather
        partnerName: "Neva"
        partnerWeather: undefined
        authStatus: App.viewModel.locationAuthStatus
    }
})QML")));
  // Compared with the view model's current value, so the test does not depend on which status the
  // phone starts with.
  EXPECT_EQ(phone.find(QStringLiteral("bar"))->property("authStatus").toInt(),
            int(phone.viewModel().locationAuthStatus()));
  // A literal undefined gives the same placeholder as the invalid QVariant used by load().
  EXPECT_EQ(text("partnerCityChip"), QStringLiteral("待Neva同步"));
  const QStringList left = warnings.take();
  EXPECT_TRUE(left.isEmpty()) << left.join("\n").toStdString();
}

}  // namespace
}  // namespace duovella
