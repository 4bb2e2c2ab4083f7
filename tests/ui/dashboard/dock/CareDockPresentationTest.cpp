// The care dock's per-gesture constants and its resting and flashed colours.

#include <gtest/gtest.h>

#include "ui/dashboard/dock/CareDockPresentation.h"
#include "ui/kit/HealingTheme.h"

namespace duovella {
namespace {

// Checks the dock's fixed data against literals, and its colours against the gesture's own pill
// colours and the card theme, so a palette change needs no new numbers here. The first test walks
// a table with one row per gesture; the second runs every gesture through both colour schemes. The
// calls are static and share no state, so order does not matter.
TEST(CareDockPresentationTest, GesturesInDockOrderWithTheirTitlesGlyphsAndParticles) {
  EXPECT_EQ(CareDockPresentation::actions(),
            (QList<CareAction::Action>{CareAction::Hug, CareAction::Water, CareAction::Charge, CareAction::Goodnight}));
  struct Case {
    QuickCareAction action;
    const char* title;
    QStringList particles;
  };
  const Case cases[] = {
      {QuickCareAction::hug, "抱抱", {QStringLiteral("\u2601\uFE0F"), QStringLiteral("💗"), QStringLiteral("💞")}},
      {QuickCareAction::water, "喝水", {QStringLiteral("🧋"), QStringLiteral("💧"), QStringLiteral("✨")}},
      {QuickCareAction::charge, "充电", {QStringLiteral("\u26A1\uFE0F"), QStringLiteral("✨"), QStringLiteral("🔋")}},
      {QuickCareAction::goodnight, "晚安", {QStringLiteral("🌙"), QStringLiteral("\u2B50"), QStringLiteral("✨")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    EXPECT_EQ(CareDockPresentation::titleOf(c.action), QString::fromUtf8(c.title));
    EXPECT_EQ(CareDockPresentation::particleSymbolsOf(c.action), c.particles);
    // The badge has no column of its own: it must equal the gesture's first particle, so
    // reordering a particle list also changes the badge.
    EXPECT_EQ(CareDockPresentation::badgeGlyphOf(c.action), c.particles.first());
  }
  EXPECT_EQ(CareDockPresentation::particleOffsetsX(), (QList<double>{-22, 0, 22}));
  // Offsets and heights have three entries each, as many as each gesture has particles.
  EXPECT_EQ(CareDockPresentation::particleHeights(), (QList<double>{54, 72, 56}));
  EXPECT_EQ(CareDockPresentation::sentLabel(), QStringLiteral("已送出 ✓"));
}

TEST(CareDockPresentationTest, RestingAndFlashedColoursFollowTheScheme) {
  for (const QuickCareAction& action : QuickCareAction::allCases()) {
    for (ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
      SCOPED_TRACE(action.rawValue().toStdString() + (scheme == ColorScheme::dark ? " dark" : " light"));
      EXPECT_EQ(CareDockPresentation::backgroundOf(action, true, scheme), action.pillBackground().resolve(scheme));
      EXPECT_EQ(CareDockPresentation::backgroundOf(action, false, scheme),
                HealingTheme::cardSecondaryFill().resolve(scheme));
      Rgba flashedBorder = action.pillForeground().resolve(scheme);
      // Scales the alpha the resolved colour already has instead of replacing it: 0.5 would become
      // 0.16.
      flashedBorder.alpha *= 0.32;
      EXPECT_EQ(CareDockPresentation::borderOf(action, true, scheme), flashedBorder);
    }
    // The resting border is white for every gesture; only its alpha depends on the scheme.
    EXPECT_EQ(CareDockPresentation::borderOf(action, false, ColorScheme::dark), (Rgba{1, 1, 1, 0.12}));
    EXPECT_EQ(CareDockPresentation::borderOf(action, false, ColorScheme::light), (Rgba{1, 1, 1, 0.90}));
  }
}

}  // namespace
}  // namespace duovella
