// The style grid of the setup and the settings sheet: its cells in the picker's order, the columns'
// width and the cells' colours.

#include <gtest/gtest.h>

#include <QColor>

#include "model/MascotAvatarStyle.h"
#include "ui/kit/MascotStyles.h"
#include "ui/kit/QtColor.h"
#include "ui/kit/StyleGrid.h"

namespace duovella {
namespace {

// The list is compared whole, so a style that is added, dropped or moved fails here until the
// expected order is changed too.
TEST(StyleGridTest, OneCellPerStyleInThePickersOrder) {
  EXPECT_EQ(MascotStyles::styles(),
            (QList<MascotStyles::Style>{MascotStyles::Cloud, MascotStyles::Bunny, MascotStyles::Kitty,
                                        MascotStyles::Bear, MascotStyles::Chick, MascotStyles::Star}));
}

TEST(StyleGridTest, ThreeEqualColumnsTenApartEachAtLeastTenWide) {
  EXPECT_EQ(StyleGrid::columns(), 3);
  EXPECT_DOUBLE_EQ(StyleGrid::spacing(), 10);
  // Two gaps of 10 come off the width and the rest is split in three: (320 − 20) / 3 = 100. A
  // width of 30 would leave 3.33 and a width of 0 a negative cell, so both land on the floor of
  // 10.
  EXPECT_DOUBLE_EQ(StyleGrid::cellWidth(320), 100);
  EXPECT_DOUBLE_EQ(StyleGrid::cellWidth(30), 10);
  EXPECT_DOUBLE_EQ(StyleGrid::cellWidth(0), 10);
}

TEST(StyleGridTest, CellColours) {
  const QColor input = QColor::fromRgbF(1, 1, 1, 0.5);
  const QColor bunny = toQColor(MascotAvatarStyle::bunny.primaryTint());
  EXPECT_EQ(StyleGrid::cellFill(MascotStyles::Bunny, false, 0.16, input), input);
  const QColor selectedFill = StyleGrid::cellFill(MascotStyles::Bunny, true, 0.16, input);
  // rgb() leaves the alpha out, so the tint's channels are compared here and its scaled alpha on
  // the next line.
  EXPECT_EQ(selectedFill.rgb(), bunny.rgb());
  EXPECT_NEAR(selectedFill.alphaF(), bunny.alphaF() * 0.16, 1e-3);
  EXPECT_EQ(StyleGrid::cellOutline(MascotStyles::Bunny, true), bunny);
  EXPECT_EQ(StyleGrid::cellOutline(MascotStyles::Bunny, false).alpha(), 0);
  // An unselected outline is the style's own tint at zero alpha; plain transparent black would
  // fail here.
  EXPECT_EQ(StyleGrid::cellOutline(MascotStyles::Bunny, false).rgb(), bunny.rgb());
  // The settings sheet's lighter fill.
  EXPECT_NEAR(StyleGrid::cellFill(MascotStyles::Bunny, true, 0.14, input).alphaF(), bunny.alphaF() * 0.14, 1e-3);
}

}  // namespace
}  // namespace duovella
