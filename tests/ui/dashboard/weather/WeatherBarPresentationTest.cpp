// The weather bar's refused rule, chips and placeholders, its comparison line, and its way to the
// location settings.

#include <gtest/gtest.h>

#include "platform/testing/RecordingSystemSettings.h"
#include "services/DualCityWeatherService.h"
#include "ui/dashboard/weather/WeatherBarPresentation.h"

namespace duovella {
namespace {

using Status = LocationAuthorizationStatus;

// Checks how a location status, two optional city snapshots and a partner's name become the bar's
// content, and when a tap may open the settings. Chip texts are compared with literals, the
// comparison line with the weather service that words it, and the last test covers raw values as
// QML may pass them. A recording settings object counts the openings, and this 12.5 degree
// snapshot stands for a city with weather.
CityWeatherSnapshot hangzhou() { return CityWeatherSnapshot{QStringLiteral("杭州"), 30.29, 120.16, 12.5, 61, true}; }

TEST(WeatherBarPresentationTest, OnlyRestrictedAndDeniedCountAsRefused) {
  RecordingSystemSettings settings;
  WeatherBarPresentation presentation(&settings);
  const struct {
    Status status;
    bool refused;
  } cases[] = {{Status::notDetermined, false},
               {Status::restricted, true},
               {Status::denied, true},
               {Status::authorizedWhenInUse, false},
               {Status::authorizedAlways, false}};
  int opened = 0;
  for (const auto& c : cases) {
    EXPECT_EQ(WeatherBarPresentation::isRefused(c.status), c.refused) << int(c.status);
    // The return value tells whether the settings were opened, so it has to agree with the refused
    // rule.
    EXPECT_EQ(presentation.openLocationSettings(int(c.status)), c.refused);
    opened += c.refused ? 1 : 0;
    // Compares running totals, 0, 1, 2, 2, 2 over the rows, so an unwanted opening fails at the
    // status that caused it.
    EXPECT_EQ(settings.locationSettingsOpened(), opened);
  }
  // An out-of-range value is not a refusal.
  EXPECT_FALSE(presentation.openLocationSettings(42));
  EXPECT_EQ(settings.locationSettingsOpened(), 2);
  // Without a settings object even a refused status reports false, as nothing could be opened.
  EXPECT_FALSE(WeatherBarPresentation(nullptr).openLocationSettings(int(Status::denied)));
}

TEST(WeatherBarPresentationTest, ChipsShowWeatherOrTheirPlaceholders) {
  const std::optional<CityWeatherSnapshot> none;
  WeatherBarContent content = WeatherBarPresentation::contentFor(none, QStringLiteral("Neva"), none, Status::denied);
  EXPECT_TRUE(content.refused);
  EXPECT_FALSE(content.myHasWeather);
  EXPECT_EQ(content.myText, QStringLiteral("未开启定位 · 去开启 ↗"));
  // The highlight marks the chip text as the way to the settings; it needs both a refusal and no
  // weather of one's own.
  EXPECT_TRUE(content.myHighlighted);
  EXPECT_EQ(content.partnerText, QStringLiteral("待Neva同步"));

  content = WeatherBarPresentation::contentFor(none, QStringLiteral("Neva"), hangzhou(), Status::notDetermined);
  EXPECT_FALSE(content.refused);
  EXPECT_EQ(content.myText, QStringLiteral("定位天气中..."));
  EXPECT_FALSE(content.myHighlighted);
  EXPECT_TRUE(content.partnerHasWeather);
  EXPECT_EQ(content.partnerEmoji, QStringLiteral("🌧\uFE0F"));
  // 12.5 is rounded up to 13 for display.
  EXPECT_EQ(content.partnerText, QStringLiteral("杭州 13°C"));

  CityWeatherSnapshot cached = hangzhou();
  // A snapshot without a temperature still counts as weather: the city stays and dashes take the
  // place of the number.
  cached.temperatureCelsius.reset();
  content = WeatherBarPresentation::contentFor(cached, QStringLiteral("Neva"), none, Status::restricted);
  EXPECT_TRUE(content.refused);
  EXPECT_TRUE(content.myHasWeather);
  // Own weather takes precedence over the refusal in the chip, although refused itself stays true.
  EXPECT_FALSE(content.myHighlighted);
  EXPECT_EQ(content.myText, QStringLiteral("杭州 --°C"));
}

TEST(WeatherBarPresentationTest, ComparisonLineIsTheServiceSentenceForTheSameInputs) {
  const std::optional<CityWeatherSnapshot> none;
  const CityWeatherSnapshot shanghai{QStringLiteral("上海"), 31.23, 121.47, 18, 2, true};
  const struct {
    std::optional<CityWeatherSnapshot> me, partner;
    Status status;
  } cases[] = {{none, none, Status::denied},
               {none, hangzhou(), Status::restricted},
               {none, hangzhou(), Status::notDetermined},
               {shanghai, none, Status::authorizedWhenInUse},
               {shanghai, hangzhou(), Status::authorizedAlways}};
  for (const auto& c : cases) {
    // Markup in the name would expose escaping or stripping done on only one of the two sides.
    const QString name = QStringLiteral("<b>x</b>");
    // The argument orders differ: the name comes second here, but third, after both cities, in the
    // service call.
    EXPECT_EQ(WeatherBarPresentation::contentFor(c.me, name, c.partner, c.status).comparison,
              DualCityWeatherService::comparisonHint(c.me, c.partner, name, c.status));
  }
}

TEST(WeatherBarPresentationTest, QmlValuesThatHoldNoWeatherReadAsAbsent) {
  EXPECT_FALSE(WeatherBarPresentation::weatherOf(QVariant()));
  EXPECT_FALSE(WeatherBarPresentation::weatherOf(QVariant::fromValue(nullptr)));
  // A string is not converted to a snapshot, even when it holds a city's name.
  EXPECT_FALSE(WeatherBarPresentation::weatherOf(QVariant(QStringLiteral("杭州"))));
  EXPECT_EQ(WeatherBarPresentation::weatherOf(QVariant::fromValue(hangzhou())), hangzhou());
  // An unknown number falls back to a status that does not count as refused.
  EXPECT_EQ(WeatherBarPresentation::statusOf(-1), Status::notDetermined);
  EXPECT_EQ(WeatherBarPresentation::statusOf(int(Status::denied)), Status::denied);
}

}  // namespace
}  // namespace duovella
