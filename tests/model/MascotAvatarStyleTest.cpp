/*
 * These tests pin fixed data of the model: the six avatar styles with their colours and names, the
 * three appearance modes, and the demo partner snapshot. Styles and modes are identified by raw
 * strings that must convert back to the same value, while unknown strings are rejected or replaced
 * by a default. The demo snapshot is built relative to a given time and has to survive encoding
 * and decoding unchanged.
 */
#include <gtest/gtest.h>

#include <QJsonValue>
#include <QSet>

#include "model/AppAppearanceMode.h"
#include "model/MascotAvatarStyle.h"
#include "model/StressMood.h"
#include "model/VitalSnapshot.h"

namespace duovella {
namespace {

TEST(MascotAvatarStyle, CasesAndRawValues) {
  const QList<MascotAvatarStyle> all = MascotAvatarStyle::allCases();
  // The order matters as well as the spelling, because the loop compares this list with allCases()
  // index by index. Each raw string must also come back to the same style through JSON and through
  // both lookup functions.
  const QStringList raws{"cloud", "bunny", "kitty", "bear", "chick", "star"};
  ASSERT_EQ(all.size(), raws.size());
  for (int i = 0; i < raws.size(); ++i) {
    EXPECT_EQ(all[i].rawValue(), raws[i]);
    EXPECT_EQ(all[i].id(), raws[i]);
    EXPECT_EQ(MascotAvatarStyle::fromRawValue(raws[i]), all[i]);
    EXPECT_EQ(MascotAvatarStyle::fromJson(all[i].toJson()), all[i]);
    EXPECT_EQ(MascotAvatarStyle::from(raws[i]), all[i]);
  }
  // Lookup needs an exact match: a capital letter, an emoji, an empty string or a suffix after a
  // valid name gives no style.
  for (const char* bad : {"Cloud", "🐰", "", "bunny|1"}) EXPECT_FALSE(MascotAvatarStyle::fromRawValue(bad)) << bad;
  EXPECT_EQ(MascotAvatarStyle(), MascotAvatarStyle::cloud);
  // A set of six shows that hashing and equality keep the styles apart.
  EXPECT_EQ(QSet<MascotAvatarStyle>(all.begin(), all.end()).size(), 6);
}

TEST(MascotAvatarStyle, ColoursAndNames) {
  // Each row holds only the first aurora colour and the first and last of the three body colours.
  // The middle body colour is checked only by its brightness further down.
  const struct {
    MascotAvatarStyle style;
    Rgba tint;
    Rgba aurora0;
    Rgba body0;
    Rgba body2;
    const char* character;
    const char* themeColour;
  } cases[] = {
      {MascotAvatarStyle::cloud,
       {0.22, 0.72, 0.64, 1},
       {0.76, 0.96, 0.90, 1},
       Rgba::white(),
       {0.44, 0.86, 0.78, 1},
       "薄荷小云朵",
       "清爽薄荷色"},
      {MascotAvatarStyle::bunny,
       {0.92, 0.44, 0.64, 1},
       {0.99, 0.83, 0.90, 1},
       Rgba::white(),
       {0.97, 0.64, 0.79, 1},
       "糯米垂耳兔",
       "樱花粉霜色"},
      {MascotAvatarStyle::kitty,
       {0.94, 0.54, 0.36, 1},
       {1.00, 0.86, 0.76, 1},
       {1.00, 0.98, 0.95, 1},
       {0.98, 0.68, 0.50, 1},
       "蜜桃小奶猫",
       "暖橘蜜桃色"},
      {MascotAvatarStyle::bear,
       {0.76, 0.52, 0.34, 1},
       {0.96, 0.88, 0.78, 1},
       {1.00, 0.96, 0.90, 1},
       {0.82, 0.63, 0.45, 1},
       "焦糖布丁熊",
       "焦糖奶茶色"},
      {MascotAvatarStyle::chick,
       {0.86, 0.64, 0.18, 1},
       {1.00, 0.94, 0.72, 1},
       {1.00, 0.99, 0.92, 1},
       {0.98, 0.80, 0.32, 1},
       "奶黄小肥啾",
       "元气奶黄色"},
      {MascotAvatarStyle::star,
       {0.64, 0.46, 0.92, 1},
       {0.89, 0.82, 0.99, 1},
       Rgba::white(),
       {0.76, 0.62, 0.98, 1},
       "星芒果冻灵",
       "香芋紫雾色"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.style.rawValue().toStdString());
    EXPECT_EQ(c.style.primaryTint(), c.tint);
    EXPECT_EQ(c.style.auroraColors()[0], c.aurora0);
    EXPECT_EQ(c.style.bodyColors()[0], c.body0);
    EXPECT_EQ(c.style.bodyColors()[2], c.body2);
    EXPECT_EQ(c.style.characterName(), QString::fromUtf8(c.character));
    EXPECT_EQ(c.style.themeColorName(), QString::fromUtf8(c.themeColour));
    // The aurora colours have to be fully opaque, including those not listed in the table.
    for (const Rgba& colour : c.style.auroraColors()) EXPECT_EQ(colour.alpha, 1);
    // The body gradient goes from lightest to darkest.
    const auto body = c.style.bodyColors();
    // Brightness is the plain sum of the three channels. For cloud the first colour sums to 3.0
    // and the last to 2.08, so the middle one must lie strictly between; equal neighbours fail.
    EXPECT_GT(body[0].red + body[0].green + body[0].blue, body[1].red + body[1].green + body[1].blue);
    EXPECT_GT(body[1].red + body[1].green + body[1].blue, body[2].red + body[2].green + body[2].blue);
  }
}

// The raw value is both the label and the stored text. Rewording a label therefore makes a choice
// saved under the old wording unknown, and it falls back to following the system.
TEST(AppAppearanceMode, RawValuesAreTheDisplayTexts) {
  const QList<AppAppearanceMode> all = AppAppearanceMode::allCases();
  ASSERT_EQ(all.size(), 3);
  EXPECT_EQ(all[0], AppAppearanceMode::system);
  EXPECT_EQ(all[0].rawValue(), QStringLiteral("跟随系统"));
  EXPECT_EQ(all[1].rawValue(), QStringLiteral("白昼粉彩"));
  EXPECT_EQ(all[2].rawValue(), QStringLiteral("深夜星空"));
  for (const auto mode : all) EXPECT_EQ(AppAppearanceMode::fromStoredValue(mode.rawValue()), mode);
  EXPECT_EQ(AppAppearanceMode::kPreferenceKey, QStringLiteral("duovella.appearance_mode"));
}

TEST(AppAppearanceMode, ForeignStoredTextFollowsTheDevice) {
  // Missing, empty, English, shortened and space-prefixed texts all end at system. The last one
  // shows that stored text is not trimmed before it is compared.
  for (const std::optional<QString>& stored :
       {std::optional<QString>(), std::optional<QString>(QString()), std::optional<QString>("dark"),
        std::optional<QString>("深夜"), std::optional<QString>(" 深夜星空")}) {
    EXPECT_EQ(AppAppearanceMode::fromStoredValue(stored), AppAppearanceMode::system);
  }
  // fromRawValue reports an unknown text as no value; only fromStoredValue replaces it with a
  // default.
  EXPECT_FALSE(AppAppearanceMode::fromRawValue("light"));
}

TEST(DemoPartner, IsBuiltFreshFromNow) {
  // A fixed time makes the relative texts below predictable.
  const Instant now = Instant::fromReferenceSeconds(736228800.0);
  const VitalSnapshot s = VitalSnapshot::demoPartnerNeva(now);
  EXPECT_EQ(s.id, QStringLiteral("nra"));
  EXPECT_EQ(s.displayName, QStringLiteral("nra"));
  // Despite its name this field holds the raw value of an avatar style, not an emoji character.
  EXPECT_EQ(s.avatarEmoji, QStringLiteral("bunny"));
  EXPECT_EQ(s.stressScore, 45);
  EXPECT_EQ(StressMood::from(s.stressScore), StressMood::calm);
  EXPECT_EQ(s.hrvMilliseconds, 68);
  EXPECT_EQ(s.sleepHours, 7.4);
  // The three sleep stages add up to the total above: 1.5 + 4.2 + 1.7 = 7.4 hours. A change to one
  // of them breaks that sum unless the total follows.
  EXPECT_EQ(s.deepSleepHours, 1.5);
  EXPECT_EQ(s.coreSleepHours, 4.2);
  EXPECT_EQ(s.remSleepHours, 1.7);
  EXPECT_EQ(s.batteryPercent, 72);
  EXPECT_TRUE(s.isCharging);
  EXPECT_FALSE(s.watchBatteryPercent);
  EXPECT_EQ(s.heartRateBPM, 66);
  EXPECT_EQ(s.restingHeartRateBPM, 60);
  EXPECT_EQ(s.todaySteps, 5890);
  EXPECT_EQ(s.stepGoal, 8000);
  EXPECT_FALSE(s.lastHugSentAt);
  EXPECT_FALSE(s.lastHugNote);
  // Asserted first, because the next line dereferences the optional.
  ASSERT_TRUE(s.cityWeather);
  EXPECT_EQ(*s.cityWeather, (CityWeatherSnapshot{"杭州", 30.29, 120.16, 12.0, 61, true}));
  EXPECT_EQ(s.updatedAt, now.addingSeconds(-180));
  EXPECT_EQ(s.relativeSyncText(now), QStringLiteral("3 分钟前更新"));
  EXPECT_EQ(s.formattedSleepDuration(), QStringLiteral("7h 24m"));
  // The update time is 180 seconds before whatever time is passed in. Built 60 seconds later, it
  // lands at now + 60 - 180 = now - 120, which a snapshot cached from the first call would not
  // give.
  EXPECT_EQ(VitalSnapshot::demoPartnerNeva(now.addingSeconds(60)).updatedAt, now.addingSeconds(-120));
  // The round trip must also keep the absent fields absent, such as the watch battery and the last
  // hug.
  EXPECT_TRUE(VitalSnapshot::decode(*s.encode()) == s);
}

}  // namespace
}  // namespace duovella
