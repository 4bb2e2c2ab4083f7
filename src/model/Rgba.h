#pragma once
// An sRGB colour with opacity, components from 0 to 1; the UI layer turns it into a QColor.

namespace duovella {

struct Rgba {
  double red = 0;
  double green = 0;
  double blue = 0;
  double alpha = 1;

  static constexpr Rgba white() { return Rgba{1, 1, 1, 1}; }
  constexpr bool operator==(const Rgba&) const = default;
};

}  // namespace duovella
