/*
 * Builds part boxes and sets their turning points, stored relative to the box's own top-left
 * corner.
 */
#include "ui/kit/MascotPart.h"

namespace duovella {

MascotPart MascotPart::centred(double cx, double cy, double w, double h, double rotation) {
  return MascotPart{cx - w / 2, cy - h / 2, w, h, rotation, w / 2, h / 2};
}

MascotPart MascotPart::turnedAbout(double pivotX, double pivotY, double degrees) const {
  MascotPart turned = *this;
  // Replaces any earlier rotation rather than adding to it.
  turned.rotation = degrees;
  turned.originX = pivotX - x;
  turned.originY = pivotY - y;
  return turned;
}

}  // namespace duovella
