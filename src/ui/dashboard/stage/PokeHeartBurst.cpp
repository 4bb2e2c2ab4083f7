/*
 * Builds bursts from small element tables, spread into parallel lists in which index i describes
 * the same element throughout. Both kinds of burst go through the private template constructor,
 * which also creates the id.
 */
#include "ui/dashboard/stage/PokeHeartBurst.h"

#include <cmath>

namespace duovella {

namespace {
// A null symbol marks the slot that the constructor fills with its middle text, here the caller's
// emoji.
constexpr const char* kCatchMiddle = nullptr;
}

template <std::size_t N>
PokeHeartBurst::PokeHeartBurst(const Element (&elements)[N], const QString& middle) : id(QUuid::createUuid()) {
  for (const Element& e : elements) {
    symbols.append(e.symbol ? QString::fromUtf8(e.symbol) : middle);
    offsetsX.append(e.offsetX);
    travelHeights.append(e.travelHeight);
    sizes.append(e.size);
  }
}

PokeHeartBurst::PokeHeartBurst()
    : PokeHeartBurst(
          {
              {"💗", -54, 92, 17},
              {"💞", -32, 118, 21},
              {"💕", -14, 134, 24},
              {"✨", 0, 146, 28},
              {"💓", 18, 126, 22},
              {"🌸", 36, 108, 19},
              {"💖", 56, 88, 16},
          },
          QString()) {}

PokeHeartBurst PokeHeartBurst::compactCatch(const QString& emoji) {
  return PokeHeartBurst(
      {
          {"💗", -30, 62, 17},
          {kCatchMiddle, 0, 82, 22},
          {"✨", 30, 58, 16},
      },
      emoji);
}

// Elements start bunched near the centre: an offset of -54 starts at -54 * 0.18 = -9.72.
QList<double> PokeHeartBurst::startOffsetsX() const {
  QList<double> out;
  for (double x : offsetsX) out.append(startOffsetFraction() * x);
  return out;
}

QList<double> PokeHeartBurst::endOffsetsY() const {
  QList<double> out;
  for (double h : travelHeights) out.append(-h);
  return out;
}

// Delays step by 35 ms, so the seventh poke element starts at 210 ms and ends at 1130 ms. Rounding
// keeps a product just below a whole millisecond from being cut down by one.
QList<int> PokeHeartBurst::delaysMs() const {
  QList<int> out;
  for (int i = 0; i < count(); ++i) out.append(int(std::lround(i * staggerSeconds() * 1000)));
  return out;
}

}  // namespace duovella
