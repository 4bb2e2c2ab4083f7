#pragma once
// A colour that follows the interface style at the moment of drawing.

#include "model/ColorScheme.h"
#include "model/Rgba.h"

namespace duovella {

struct DynamicColor {
  Rgba light;
  Rgba dark;

  // Only the dark style picks the dark colour.
  constexpr Rgba resolve(ColorScheme scheme) const { return scheme == ColorScheme::dark ? dark : light; }
  constexpr bool operator==(const DynamicColor&) const = default;
};

}  // namespace duovella
