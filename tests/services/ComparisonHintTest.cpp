/*
 * Pins down the one sentence that comparisonHint makes out of two optional city snapshots, the
 * partner's name and the location permission. The groups of cases follow the order in which the
 * function decides: refused permission first, then a missing city, then rain or snow at the
 * partner's, then being in the same place, and last the difference in temperature. Where an
 * earlier rule applies, the later ones have no say, so many cases satisfy two rules at once to fix
 * which one wins. The final tests feed in weather codes, temperatures and names at or beyond the
 * usual limits.
 */
#include <gtest/gtest.h>

#include "model/PartnerText.h"
#include "services/DualCityWeatherService.h"
#include "support/HostileText.h"
#include "sync/SupabaseRESTBackend.h"

namespace duovella {
namespace {

using Status = LocationAuthorizationStatus;

// Temperature and weather code are optional because a city can be known before its weather is.
// Daytime is the default, so only a night case has to say so.
CityWeatherSnapshot city(const QString& name, double latitude, double longitude, std::optional<double> temperature,
                         std::optional<qint64> code, bool isDay = true) {
  CityWeatherSnapshot snapshot;
  snapshot.cityName = name;
  snapshot.latitude = latitude;
  snapshot.longitude = longitude;
  snapshot.temperatureCelsius = temperature;
  snapshot.weatherCode = code;
  snapshot.isDay = isDay;
  return snapshot;
}

// The fixed coordinates put these three cities more than 0.2 degrees apart, so two different ones
// never count as the same place and a case reaches the temperature rules.
const auto kHangzhou = [](std::optional<double> t, std::optional<qint64> code) {
  return city(QStringLiteral("杭州"), 30.28, 120.16, t, code);
};
const auto kShanghai = [](std::optional<double> t, std::optional<qint64> code) {
  return city(QStringLiteral("上海"), 31.23, 121.47, t, code);
};
const auto kBeijing = [](std::optional<double> t, std::optional<qint64> code) {
  return city(QStringLiteral("北京"), 39.90, 116.41, t, code);
};

struct HintCase {
  const char* name;
  std::optional<CityWeatherSnapshot> me;
  std::optional<CityWeatherSnapshot> partner;
  Status status;
  QString expected;
};

// GoogleTest finds this through the argument's namespace and prints the name when a case fails;
// without it the parameter would appear as raw bytes.
void PrintTo(const HintCase& c, std::ostream* os) { *os << c.name; }

class ComparisonHintTest : public ::testing::TestWithParam<HintCase> {};

TEST_P(ComparisonHintTest, ProducesTheSentence) {
  const HintCase& c = GetParam();
  // Compared as UTF-8 strings so that a failure shows the Chinese sentences in readable form.
  EXPECT_EQ(DualCityWeatherService::comparisonHint(c.me, c.partner, QStringLiteral("阿宁"), c.status).toStdString(),
            c.expected.toStdString());
}

// A short name for the table rows. It converts to an empty snapshot as well as to an empty
// temperature or code.
const std::nullopt_t none = std::nullopt;

// A refusal wins even when both cities are known: the third case has rain in the same city on both
// sides and still gets the request to turn on location. Without a weather code, a general wording
// takes the place of the condition. The names hold spaces and commas, which test names may not, so
// the index is used instead.
INSTANTIATE_TEST_SUITE_P(
    Permission, ComparisonHintTest,
    ::testing::Values(HintCase{"denied without partner", kBeijing(20, 0), none, Status::denied,
                               "在系统设置开启定位权限后，自动同步两地实时天气与温差"},
                      HintCase{"restricted without anything", none, none, Status::restricted,
                               "在系统设置开启定位权限后，自动同步两地实时天气与温差"},
                      HintCase{"denied with a rainy partner, whatever the own city", kHangzhou(20, 61),
                               kHangzhou(18, 61), Status::denied, "阿宁所在杭州当前有雨 · 开启系统定位可对比两地温差"},
                      HintCase{"restricted with a partner without weather", none, kShanghai(none, none),
                               Status::restricted, "阿宁所在上海当前实时天气 · 开启系统定位可对比两地温差"}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// An undecided permission is treated as waiting, not as a refusal. Whichever city is missing
// decides the sentence, and the partner's weather is shown as soon as it is known.
INSTANTIATE_TEST_SUITE_P(
    Waiting, ComparisonHintTest,
    ::testing::Values(HintCase{"not determined, nothing yet", none, none, Status::notDetermined,
                               "正在自动获取所在城市与实时天气..."},
                      HintCase{"authorised, own city not yet known", none, kHangzhou(20, 0),
                               Status::authorizedWhenInUse, "阿宁在杭州（晴朗）· 正在自动定位你的城市天气..."},
                      HintCase{"not determined with a partner", none, kShanghai(20, 3), Status::notDetermined,
                               "阿宁在上海（阴天）· 正在自动定位你的城市天气..."},
                      HintCase{"own city known, partner silent", kBeijing(20, 0), none, Status::authorizedAlways,
                               "已自动同步你的城市天气，等待 阿宁 打开 App 同步位置"}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// The umbrella sentence needs a wet partner and an own city that is not wet; an own city without a
// code counts as not wet. If both are wet, the same place gives a shared reminder, and different
// places fall through to temperature: 15 - 20 = -5. Places are the same if the names match or both
// coordinates are close: 0.10 on each axis is near enough, 0.2 on either one is not. The sentence
// then uses the partner's city name.
INSTANTIATE_TEST_SUITE_P(
    WetAndSamePlace, ComparisonHintTest,
    ::testing::Values(
        HintCase{"partner rain, own overcast, same city", kHangzhou(20, 3), kHangzhou(20, 61),
                 Status::authorizedWhenInUse, "☔️ 杭州正在有雨，记得提醒 阿宁 带伞"},
        HintCase{"partner rain, own without code, elsewhere", kBeijing(20, none), kShanghai(20, 63),
                 Status::authorizedWhenInUse, "☔️ 上海正在有雨，记得提醒 阿宁 带伞"},
        HintCase{"partner snow, own clear", kBeijing(-3, 0), kShanghai(1, 73), Status::authorizedWhenInUse,
                 "☔️ 上海正在降雪，记得提醒 阿宁 带伞"},
        HintCase{"both rain in one city", kHangzhou(20, 63), kHangzhou(19, 63), Status::authorizedWhenInUse,
                 "☔️ 你们都在杭州 · 外面有雨记得带伞"},
        HintCase{"both wet in different cities", kBeijing(20, 53), kShanghai(15, 95), Status::authorizedWhenInUse,
                 "🧣 比你那边冷 5°C · 提醒 阿宁 注意添衣保暖"},
        HintCase{"partner overcast, same city", kHangzhou(20, 61), kHangzhou(10, 3), Status::authorizedWhenInUse,
                 "💞 同在杭州 · 此刻呼吸着同一片空气"},
        HintCase{"partner without code, same city", kHangzhou(20, 0), kHangzhou(none, none),
                 Status::authorizedWhenInUse, "💞 同在杭州 · 此刻呼吸着同一片空气"},
        HintCase{"different names 0.10 apart both ways", city("余杭", 30.38, 120.26, 20, 0),
                 city("杭州", 30.28, 120.16, 10, 1), Status::authorizedWhenInUse, "💞 同在杭州 · 此刻呼吸着同一片空气"},
        HintCase{"0.2 apart in latitude", city("A", 30.48, 120.16, 20, 0), city("B", 30.28, 120.16, 20, 1),
                 Status::authorizedWhenInUse, "✨ 两地几乎同温 · 隔空吹着相似温度的风"},
        HintCase{"0.2 apart in longitude", city("A", 30.28, 120.36, 20, 0), city("B", 30.28, 120.16, 20, 1),
                 Status::authorizedWhenInUse, "✨ 两地几乎同温 · 隔空吹着相似温度的风"},
        HintCase{"both rain, same place by distance", city("A", 30.30, 120.20, 20, 80),
                 city("B", 30.28, 120.16, 20, 65), Status::authorizedWhenInUse,
                 "☔️ 你们都在B · 外面有雨记得带伞"}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// Each temperature is rounded before subtracting: 20.4 and 15.5 become 20 and 16, giving -4,
// whereas the raw -4.9 would round to -5 and pick the colder sentence. Halves go away from zero,
// so -0.5 and 1.5 become -1 and 2, a difference of 3. The bands are -5 and below, -4 to -2, -1 to
// 1, 2 to 4, and 5 and above. If either temperature is missing, a neutral sentence names both
// cities.
INSTANTIATE_TEST_SUITE_P(
    Temperatures, ComparisonHintTest,
    ::testing::Values(HintCase{"20.4 vs 15.5 is -4", kBeijing(20.4, 0), kShanghai(15.5, 3), Status::authorizedWhenInUse,
                               "🍃 比你那边凉 4°C · 上海阴天"},
                      HintCase{"10.5 vs 15.4 is 4", kBeijing(10.5, 0), kShanghai(15.4, 3), Status::authorizedWhenInUse,
                               "🌤️ 比你那边暖 4°C · 上海阴天"},
                      HintCase{"10.4 vs 15.5 is 6", kBeijing(10.4, 0), kShanghai(15.5, 3), Status::authorizedWhenInUse,
                               "☀️ 比你那边暖和 6°C · 两地温差 6°C"},
                      HintCase{"-5", kBeijing(20, 0), kShanghai(15, 0), Status::authorizedWhenInUse,
                               "🧣 比你那边冷 5°C · 提醒 阿宁 注意添衣保暖"},
                      HintCase{"-12", kBeijing(20, 0), kShanghai(8, 0), Status::authorizedWhenInUse,
                               "🧣 比你那边冷 12°C · 提醒 阿宁 注意添衣保暖"},
                      HintCase{"-2", kBeijing(20, 0), kShanghai(18, 45), Status::authorizedWhenInUse,
                               "🍃 比你那边凉 2°C · 上海轻雾"},
                      HintCase{"-1", kBeijing(20, 0), kShanghai(19, 0), Status::authorizedWhenInUse,
                               "✨ 两地几乎同温 · 隔空吹着相似温度的风"},
                      HintCase{"0", kBeijing(20, 0), kShanghai(20.4, 0), Status::authorizedWhenInUse,
                               "✨ 两地几乎同温 · 隔空吹着相似温度的风"},
                      HintCase{"1", kBeijing(20, 0), kShanghai(21, 0), Status::authorizedWhenInUse,
                               "✨ 两地几乎同温 · 隔空吹着相似温度的风"},
                      HintCase{"2, partner at night", kBeijing(20, 0), city("上海", 31.23, 121.47, 22, 0, false),
                               Status::authorizedWhenInUse, "🌤️ 比你那边暖 2°C · 上海晴夜"},
                      HintCase{"5", kBeijing(20, 0), kShanghai(25, 0), Status::authorizedWhenInUse,
                               "☀️ 比你那边暖和 5°C · 两地温差 5°C"},
                      HintCase{"halves away from zero below zero", kBeijing(-0.5, 0), kShanghai(1.5, 0),
                               Status::authorizedWhenInUse, "🌤️ 比你那边暖 3°C · 上海晴朗"},
                      HintCase{"partner without temperature", kBeijing(20, 0), kShanghai(none, 3),
                               Status::authorizedWhenInUse, "北京 ⇄ 上海 · 两地实时气象守护中"},
                      HintCase{"own without temperature", kBeijing(none, 0), kShanghai(12, 3), Status::notDetermined,
                               "北京 ⇄ 上海 · 两地实时气象守护中"}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(ComparisonHintWetCodes, OnlyDrizzleRainSnowShowersAndStormsCountAsWet) {
  // The pairs probe the edges of the wet ranges and the gaps between them, such as 57 against 68
  // or 77 against 78, along with values outside the table.
  const std::pair<qint64, bool> codes[] = {
      {0, false},  {3, false}, {45, false},  {48, false}, {50, false}, {51, true},  {57, true},
      {61, true},  {67, true}, {68, false},  {70, false}, {71, true},  {77, true},  {78, false},
      {79, false}, {80, true}, {82, true},   {85, true},  {86, true},  {87, false}, {94, false},
      {95, true},  {99, true}, {100, false}, {-1, false},
  };
  for (const auto& [code, wet] : codes) {
    // The own city is clear and both temperatures are equal, so the umbrella sign can only come
    // from the partner's code.
    const QString hint = DualCityWeatherService::comparisonHint(kBeijing(20, 0), kShanghai(20, code),
                                                                QStringLiteral("阿宁"), Status::authorizedWhenInUse);
    EXPECT_EQ(hint.startsWith(QStringLiteral("☔️ ")), wet) << code << " " << hint.toStdString();
  }
}

TEST(ComparisonHintTemperatures, AbsurdTemperaturesFromOutsideStillGiveASentence) {
  // These values do not fit a 64-bit integer, so the difference has to stay a floating-point
  // number. In the third case it overflows to infinity and the neutral sentence takes over. In the
  // last, neighbouring doubles are 2048 apart, so adding 4096 is exact and the difference
  // survives.
  const struct {
    double mine;
    double theirs;
    const char* prefix;
  } cases[] = {
      {20, -1e30, "🧣 比你那边冷 1000000000000000019884624838656°C"},
      {-1e300, 1e300, "☀️ 比你那边暖和 "},
      {-1.7e308, 1.7e308, "北京 ⇄ 上海"},
      {9.3e18, 9.3e18 + 4096, "☀️ 比你那边暖和 4096°C"},
  };
  for (const auto& c : cases) {
    const QString hint = DualCityWeatherService::comparisonHint(kBeijing(c.mine, 0), kShanghai(c.theirs, 0),
                                                                QStringLiteral("阿宁"), Status::authorizedWhenInUse);
    EXPECT_TRUE(hint.startsWith(QString::fromUtf8(c.prefix))) << hint.toStdString();
  }
}

TEST(ComparisonHint, KeepsItsDirectionWhateverThePartnersNameAndCity) {
  for (const testing::HostileText& hostile : testing::hostileTexts()) {
    SCOPED_TRACE(hostile.name);
    // The city as a partner's token brings it: cut and cleaned like the rest of the row.
    const QString name = SupabaseRESTBackend::sanitizedPartnerDisplayName(hostile.text);
    const QString cityName = PartnerText::bounded(hostile.text, PartnerText::kMaxTokenCharacters);
    // The coordinates lie far from Hangzhou, so the same-place rule cannot swallow the cases meant
    // for the temperature sentences.
    const auto theirs = [&](std::optional<double> t, std::optional<qint64> code) {
      return city(cityName, 22.54, 114.06, t, code);
    };
    // One case for each sentence that has the partner's name, city or both in it, since the
    // foreign text sits at a different position in each. The expected text stays empty because
    // only the direction is checked.
    const HintCase cases[] = {
        {"refused", std::nullopt, theirs(20, 3), Status::denied, {}},
        {"own city unknown", std::nullopt, theirs(20, 3), Status::authorizedWhenInUse, {}},
        {"partner city unknown", kHangzhou(20, 3), std::nullopt, Status::authorizedWhenInUse, {}},
        {"rain there", kHangzhou(20, 3), theirs(20, 61), Status::authorizedWhenInUse, {}},
        {"colder there", kHangzhou(20, 3), theirs(10, 3), Status::authorizedWhenInUse, {}},
        {"cooler there", kHangzhou(20, 3), theirs(17, 3), Status::authorizedWhenInUse, {}},
        {"no temperature there", kHangzhou(20, 3), theirs(std::nullopt, 3), Status::authorizedWhenInUse, {}},
    };
    for (const HintCase& c : cases) {
      const QString hint = DualCityWeatherService::comparisonHint(c.me, c.partner, name, c.status);
      EXPECT_TRUE(testing::keepsItsOwnDirection(hint)) << c.name << ": " << hint.toStdString();
    }
  }
}

}  // namespace
}  // namespace duovella
