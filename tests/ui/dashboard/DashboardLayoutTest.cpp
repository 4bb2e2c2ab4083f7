// The paired dashboard's sizes from the offered height, at the heights of real phones and at the
// bounds of each rule.

#include <gtest/gtest.h>

#include "ui/dashboard/DashboardLayout.h"

namespace duovella {
namespace {

struct HeightCase {
  double height;
  double selected, unselected, stageFrame, verticalPad, cardHeight, pillPad;
};

TEST(DashboardLayout, SizesFollowTheHeightWithinTheirBounds) {
  const HeightCase cases[] = {
      {560, 84, 72, 90, 11, 128, 9},
      {667, 84, 72, 90, 11, 128, 9},
      {675, 84, 72, 90, 11, 128, 9},
      {750, 84, 72, 90, 15.5, 140, 10.875},
      // The larger mascots start above 800.
      {800, 84, 72, 90, 18.5, 148, 12.125},
      {800.5, 94, 80, 100, 18.53, 148.08, 12.1375},
      {835, 94, 80, 100, 20.6, 153.6, 13},
      {844, 94, 80, 100, 21.14, 155.04, 13},
      {852, 94, 80, 100, 21.62, 156.32, 13},
      {862.5, 94, 80, 100, 22.25, 158, 13},
      {932, 94, 80, 100, 24, 158, 13},
      {1366, 94, 80, 100, 24, 158, 13},
  };
  for (const HeightCase& c : cases) {
    SCOPED_TRACE(c.height);
    const DashboardLayout layout = DashboardLayout::forHeight(c.height);
    EXPECT_EQ(layout.selectedMascotSize, c.selected);
    EXPECT_EQ(layout.unselectedMascotSize, c.unselected);
    EXPECT_EQ(layout.stageFrameHeight, c.stageFrame);
    EXPECT_NEAR(layout.verticalPad, c.verticalPad, 1e-9);
    EXPECT_NEAR(layout.cardHeight, c.cardHeight, 1e-9);
    EXPECT_NEAR(layout.pillVerticalPad, c.pillPad, 1e-9);
    EXPECT_EQ(layout.minimumContentHeight, c.height);
  }
}

}  // namespace
}  // namespace duovella
