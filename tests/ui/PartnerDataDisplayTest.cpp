// What the screens' helpers make of partner data beyond the backend table's limits: numbers that
// arrive clamped, and names and cities that cannot turn the app's sentences around.

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <functional>
#include <limits>

#include "model/PartnerText.h"
#include "support/HostileText.h"
#include "support/MemberRowJson.h"
#include "sync/MemberRowDTO.h"
#include "sync/SupabaseRESTBackend.h"
#include "ui/dashboard/MetricTestLocale.h"
#include "ui/dashboard/MetricText.h"
#include "ui/dashboard/cards/MetricCardPresentation.h"
#include "ui/dashboard/detail/MetricDetailPresentation.h"
#include "ui/dashboard/weather/WeatherBarPresentation.h"

namespace duovella {
namespace {

using Status = LocationAuthorizationStatus;

// The id differs from the "me" that partnerFrom passes as the own id, which is what makes
// splitRows return this row as the partner's.
QJsonObject partnerRow() { return testing::memberRow(QStringLiteral("partner")); }

// The partner as the backend client hands the row over.
VitalSnapshot partnerFrom(const QJsonObject& row) {
  // Decoding from a response body, not filling a snapshot by hand, sends each test value through
  // the same steps as received data.
  const auto rows = MemberRowDTO::decodeRows(testing::rowsBody({row}));
  EXPECT_TRUE(rows);
  const RoomSyncResult result = SupabaseRESTBackend::splitRows(rows.value_or(QList<MemberRowDTO>()), "me", Instant());
  EXPECT_TRUE(result.partnerSnapshot);
  // A function that returns a value can't use ASSERT macros, so failures are recorded with EXPECT
  // and the fallbacks let it return an empty snapshot instead of dereferencing nothing.
  return result.partnerSnapshot.value_or(VitalSnapshot{});
}

// One column of the partner row, the out-of-range value put in it, the helper that turns the
// resulting snapshot into text, and the text expected at the limit.
struct ShownNumberCase {
  const char* name;
  const char* key;
  double value;
  std::function<QString(const VitalSnapshot&)> shown;
  QString expected;
};

using PartnerNumbersShown = testing::EnglishLocaleTest;

TEST_F(PartnerNumbersShown, NumbersBeyondTheTablesRangesShowTheirLimit) {
  const auto hrvPill = [](const VitalSnapshot& s) {
    return MetricDetailPresentation::stressDetailFor(s, 300).hrvValue;
  };
  // Returns a reader bound to one metric kind, so the table can name the card it wants. The colour
  // only fills a parameter, as just the value text is compared.
  const auto card = [](MetricKind::Kind kind) {
    return [kind](const VitalSnapshot& s) { return MetricCardPresentation::cardFor(s, kind, QColor(Qt::blue)).value; };
  };
  // Every value is finite, since JSON has no infinity or NaN. For example, 1e300 hours of sleep
  // must come out as "24h 00m", and a battery of -1e15 as "0%", which covers a lower limit too.
  const ShownNumberCase cases[] = {
      {"hrv of 1e308", "hrv_ms", 1e308, hrvPill, QStringLiteral("1000 ms")},
      {"stress far above", "stress_score", 1e18, card(MetricKind::Stress), QStringLiteral("96")},
      {"sleep of 1e300 hours", "sleep_hours", 1e300, card(MetricKind::Sleep), QStringLiteral("24h 00m")},
      {"battery far below", "battery_percent", -1e15, card(MetricKind::Battery), QStringLiteral("0%")},
      {"heart rate far above", "heart_rate_bpm", 1e15, card(MetricKind::Activity), QStringLiteral("300")},
      {"steps far above", "today_steps", 1e15,
       [](const VitalSnapshot& s) { return MetricText::formattedSteps(s.todaySteps); }, QStringLiteral("1,000,000")},
  };
  for (const ShownNumberCase& c : cases) {
    SCOPED_TRACE(c.name);
    QJsonObject row = partnerRow();
    // Inserting under an existing key replaces its value, so the rest of the row stays ordinary
    // and only this column is out of range.
    row.insert(QLatin1String(c.key), c.value);
    EXPECT_EQ(c.shown(partnerFrom(row)), c.expected);
  }
}

// Converting a double outside the integer's range is undefined in C++, so large values must stop
// at 9.2e18 in either direction, just inside the qint64 limit of about 9.22e18. Ties go away from
// zero, 2.5 to 3 and -2.5 to -3, and NaN becomes 0.
TEST(MetricRounding, SaturatesInsteadOfWrappingAround) {
  const std::pair<double, qint64> cases[] = {
      {1e308, 9200000000000000000},
      {-1e308, -9200000000000000000},
      {2.5, 3},
      {-2.5, -3},
      {std::numeric_limits<double>::quiet_NaN(), 0},
  };
  for (const auto& [value, rounded] : cases) EXPECT_EQ(MetricText::roundedHalfAway(value), rounded) << value;
}

CityWeatherSnapshot cityNamed(const QString& name, std::optional<double> temperature, std::optional<qint64> code) {
  return CityWeatherSnapshot{name, 22.54, 114.06, temperature, code, true};
}

TEST(PartnerTextShown, TheBoardTitleAndTheWeatherBarKeepTheirDirectionWhateverThePartnerSent) {
  // The user's own city is ordinary text, so a sentence that loses its direction can only owe it
  // to the partner's side.
  const CityWeatherSnapshot hangzhou{QStringLiteral("杭州"), 30.29, 120.16, 12.5, 3, true};
  for (const testing::HostileText& hostile : testing::hostileTexts()) {
    SCOPED_TRACE(hostile.name);
    QJsonObject row = partnerRow();
    row.insert("display_name", hostile.text);
    // The city travels inside avatar_emoji, its name followed by tilde-separated numbers. The
    // hostile text therefore arrives both as display name and as city name.
    row.insert("avatar_emoji", QStringLiteral("bunny|-|") + hostile.text + QStringLiteral("~22.54~114.06~20.0~3~1"));
    const VitalSnapshot partner = partnerFrom(row);
    // Must stop the test here, because the inner loop dereferences the city weather.
    ASSERT_TRUE(partner.cityWeather);

    EXPECT_TRUE(testing::keepsItsOwnDirection(MetricCardPresentation::headerFor(partner, false, Instant()).title));
    const QString name = SupabaseRESTBackend::sanitizedPartnerDisplayName(partner.displayName);
    // Without partner weather the bar has only the name to build its text from, so this case tests
    // the name apart from the city.
    const WeatherBarContent waiting =
        WeatherBarPresentation::contentFor(hangzhou, name, std::nullopt, Status::authorizedWhenInUse);
    EXPECT_TRUE(testing::keepsItsOwnDirection(waiting.partnerText)) << waiting.partnerText.toStdString();
    EXPECT_TRUE(testing::keepsItsOwnDirection(waiting.comparison));
    // Runs once with 20.0 degrees and once with no temperature, so the wording is checked for a
    // known and an unknown reading. The copy keeps the hostile city name in both.
    for (const std::optional<double> temperature : {std::optional<double>(20.0), std::optional<double>()}) {
      CityWeatherSnapshot theirs = *partner.cityWeather;
      theirs.temperatureCelsius = temperature;
      const WeatherBarContent both =
          WeatherBarPresentation::contentFor(hangzhou, name, theirs, Status::authorizedWhenInUse);
      EXPECT_TRUE(testing::keepsItsOwnDirection(both.partnerText)) << both.partnerText.toStdString();
      EXPECT_TRUE(testing::keepsItsOwnDirection(both.comparison)) << both.comparison.toStdString();
    }
  }
}

}  // namespace
}  // namespace duovella
