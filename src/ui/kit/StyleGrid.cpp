#include "ui/kit/StyleGrid.h"

#include <algorithm>

#include "ui/kit/Theme.h"

namespace duovella {

double StyleGrid::cellWidth(double gridWidth) {
  return std::max(kMinimumCellWidth, (gridWidth - kSpacing * (kColumns - 1)) / kColumns);
}

QColor StyleGrid::cellFill(MascotStyles::Style style, bool selected, double selectedOpacity,
                           const QColor& unselectedFill) {
  return selected ? Theme::withOpacity(MascotStyles::primaryTint(style), selectedOpacity) : unselectedFill;
}

QColor StyleGrid::cellOutline(MascotStyles::Style style, bool selected) {
  // Clear in the style's own tint, so that an outline fading in or out does not pass through grey.
  const QColor tint = MascotStyles::primaryTint(style);
  return selected ? tint : Theme::withOpacity(tint, 0);
}

}  // namespace duovella
