// The first-run setup's step indicator, main button titles and permission chip texts.

#include <gtest/gtest.h>

#include <QColor>

#include "ui/setup/InitialSetupPresentation.h"

namespace duovella {
namespace {

// Checks the lookups that turn a capsule index, a step or a granted flag into widths, colours and
// texts, with every input passed as an argument.
TEST(InitialSetupPresentationTest, StepIndicatorWidensTheCurrentStepAndTintsTheReachedOnes) {
  const InitialSetupPresentation presentation;
  const QColor accent = QColor::fromRgbF(0.2, 0.4, 0.6, 1);
  const QColor muted = QColor::fromRgbF(0.5, 0.5, 0.5, 0.8);
  struct Case {
    int index;
    int step;
    double width;
    bool accented;
  };
  // Capsule 0 in step 1 keeps the accent, because a passed step still counts as reached, but its
  // width drops from 26 to 8.
  const Case cases[] = {{0, 0, 26, true}, {1, 0, 8, false}, {0, 1, 8, true}, {1, 1, 26, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.index << " in step " << c.step);
    EXPECT_EQ(presentation.indicatorWidth(c.index, c.step), c.width);
    const QColor color = presentation.indicatorColor(c.index, c.step, accent, muted);
    if (c.accented) {
      EXPECT_EQ(color, accent);
    } else {
      // rgb() ignores alpha, so hue and opacity are checked apart. The 0.28 multiplies the muted
      // colour's own alpha, giving 0.224, and does not replace it.
      EXPECT_EQ(color.rgb(), muted.rgb());
      EXPECT_NEAR(color.alphaF(), 0.8 * 0.28, 1e-3);
    }
  }
}

TEST(InitialSetupPresentationTest, Titles) {
  const InitialSetupPresentation presentation;
  EXPECT_EQ(presentation.mainButtonTitle(0), "下一步");
  EXPECT_EQ(presentation.mainButtonTitle(1), "前往伴侣配对");
  EXPECT_EQ(presentation.permissionChipText(false), "开启");
  EXPECT_EQ(presentation.permissionChipText(true), "已开启 ✓");
}

}  // namespace
}  // namespace duovella
