/*
 * Derives the sizes from one height: mascots switch size above 800, while paddings and cards grow
 * linearly from 675 up to a cap.
 */
#include "ui/dashboard/DashboardLayout.h"

#include <algorithm>

namespace duovella {

DashboardLayout DashboardLayout::forHeight(double height) {
  const double extra = std::max(0.0, height - 675);
  const bool tall = height > 800;
  DashboardLayout layout;
  layout.selectedMascotSize = tall ? 94 : 84;
  layout.unselectedMascotSize = tall ? 80 : 72;
  layout.stageFrameHeight = layout.selectedMascotSize + 6;
  // At height 775 the extra is 100, giving a pad of 17, a card of 144 and a pill pad of 11.5.
  layout.verticalPad = 11 + std::min(0.06 * extra, 13.0);
  layout.cardHeight = 128 + std::min(0.16 * extra, 30.0);
  layout.pillVerticalPad = 9 + std::min(0.025 * extra, 4.0);
  layout.minimumContentHeight = height;
  return layout;
}

}  // namespace duovella
