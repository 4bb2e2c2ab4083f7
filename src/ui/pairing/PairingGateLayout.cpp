#include "ui/pairing/PairingGateLayout.h"

#include <algorithm>

namespace duovella {

PairingGateLayout PairingGateLayout::forHeight(double height) {
  // Short screens get the base sizes; each size grows with the extra height up to its own cap.
  const double extra = std::max(0.0, height - 650);
  PairingGateLayout layout;
  layout.sectionSpacing = std::min(extra * 0.08, 12.0) + 14;
  layout.mascotSize = height > 780 ? 86 : 72;
  layout.stageCardPad = std::min(extra * 0.06, 10.0) + 18;
  layout.cardPad = std::min(extra * 0.05, 8.0) + 16;
  layout.codeBoxVerticalPad = std::min(extra * 0.06, 10.0) + 12;
  layout.placeholderDiameter = layout.mascotSize * 0.88;
  return layout;
}

}  // namespace duovella
