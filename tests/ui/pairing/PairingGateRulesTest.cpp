// The pairing gate's sizes for a screen height, its join rule and the small rules it reads.

#include <gtest/gtest.h>

#include <QColor>
#include <limits>

#include "ui/pairing/PairingGateLayout.h"
#include "ui/pairing/PairingGateRules.h"

namespace duovella {
namespace {

TEST(PairingGateLayoutTest, SizesGrowWithTheHeightUpToTheirCaps) {
  struct Case {
    double height;
    PairingGateLayout expected;
  };
  const Case cases[] = {
      {400, {14, 72, 18, 16, 12, 72 * 0.88}},
      {650, {14, 72, 18, 16, 12, 72 * 0.88}},
      {700, {18, 72, 21, 18.5, 15, 72 * 0.88}},
      {780, {24.4, 72, 25.8, 22.5, 19.8, 72 * 0.88}},
      {781, {24.48, 86, 25.86, 22.55, 19.86, 86 * 0.88}},
      {817, {26, 86, 28, 24, 22, 86 * 0.88}},
      {2000, {26, 86, 28, 24, 22, 86 * 0.88}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.height);
    const auto layout = PairingGateLayout::forHeight(c.height);
    EXPECT_NEAR(layout.sectionSpacing, c.expected.sectionSpacing, 1e-9);
    EXPECT_EQ(layout.mascotSize, c.expected.mascotSize);
    EXPECT_NEAR(layout.stageCardPad, c.expected.stageCardPad, 1e-9);
    EXPECT_NEAR(layout.cardPad, c.expected.cardPad, 1e-9);
    EXPECT_NEAR(layout.codeBoxVerticalPad, c.expected.codeBoxVerticalPad, 1e-9);
    EXPECT_NEAR(layout.placeholderDiameter, c.expected.placeholderDiameter, 1e-9);
  }
  // The box inset is the last to reach its cap, at 650 + 10 / 0.06.
  EXPECT_LT(PairingGateLayout::forHeight(816.6).codeBoxVerticalPad, 22);
  // The extra 1e-9 keeps rounding from leaving the inset a hair under 22, which the exact
  // comparison would reject. At 816.6 it is still 12 + 166.6 × 0.06 = 21.996.
  EXPECT_EQ(PairingGateLayout::forHeight(650 + 10 / 0.06 + 1e-9).codeBoxVerticalPad, 22);
}

// NaN is unequal even to itself, so this equality also proves that no NaN leaks into a size.
TEST(PairingGateLayoutTest, AHeightThatIsNotANumberGivesTheBaseSizes) {
  EXPECT_EQ(PairingGateLayout::forHeight(std::numeric_limits<double>::quiet_NaN()), PairingGateLayout::forHeight(0));
}

TEST(PairingGateRulesTest, JoinNeedsFourCharactersOnceTrimmedAndNoRunningBind) {
  struct Case {
    QString typed;
    bool working;
    bool canJoin;
  };
  // Blanks are trimmed at both ends, the ideographic space U+3000 among them, before characters
  // are counted. A thumb with a skin tone is four UTF-16 units but one character, so three of them
  // are twelve units and still too short. There is no upper limit here: 200 letters may join.
  const Case cases[] = {
      {"", false, false},
      {"ABC", false, false},
      {"  ABC  ", false, false},
      {"\n\tABC \u3000", false, false},
      {"ABCD", false, true},
      {" ab cd ", false, true},  // inner blanks count; the view model rejects them later
      {"ABCD", true, false},
      {"ＡＢＣＤ", false, true},
      // Four user-perceived characters, each two code units or more.
      {"👍🏽👍🏽👍🏽", false, false},
      {"👍🏽👍🏽👍🏽👍🏽", false, true},
      {QString(200, QLatin1Char('A')), false, true},
  };
  const PairingGateRules rules;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed.toStdString());
    EXPECT_EQ(rules.canJoin(c.typed, c.working), c.canJoin);
  }
  EXPECT_EQ(rules.trimmedCode(" \n ab12 \t"), "ab12");
}

// Without motion the second argument has no effect and the dots rest at 0.7; with it, it picks the
// low end 0.3 or the high end 0.9 of the pulse.
TEST(PairingGateRulesTest, DotsPulseOnlyWhileMotionIsAllowed) {
  const PairingGateRules rules;
  EXPECT_EQ(rules.dotOpacity(false, false), 0.7);
  EXPECT_EQ(rules.dotOpacity(false, true), 0.7);
  EXPECT_EQ(rules.dotOpacity(true, false), 0.3);
  EXPECT_EQ(rules.dotOpacity(true, true), 0.9);
  EXPECT_EQ(rules.placeholderDashPattern(), (QList<qreal>{3, 2.5}));
}

TEST(PairingGateRulesTest, CopyButtonFacesAndTheBindAfterACopy) {
  const PairingGateRules rules;
  EXPECT_EQ(rules.copyButtonText(false), "复制专属码发给 TA");
  EXPECT_EQ(rules.copyButtonSymbol(false), "doc.on.doc.fill");
  EXPECT_EQ(rules.copyButtonText(true), "已复制！快发给 TA 输入吧");
  EXPECT_EQ(rules.copyButtonSymbol(true), "checkmark.circle.fill");

  // No stored room and an empty one both count as not paired, so the copy binds.
  EXPECT_TRUE(PairingGateRules::bindsAfterCopy(std::nullopt, "K7MP2Q"));
  EXPECT_TRUE(PairingGateRules::bindsAfterCopy(QString(), "K7MP2Q"));
  EXPECT_TRUE(PairingGateRules::bindsAfterCopy(QStringLiteral("k7mp2q"), "K7MP2Q"));  // exact match only
  EXPECT_FALSE(PairingGateRules::bindsAfterCopy(QStringLiteral("K7MP2Q"), "K7MP2Q"));
}

}  // namespace
}  // namespace duovella
