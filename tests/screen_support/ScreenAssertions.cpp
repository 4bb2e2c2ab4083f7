/*
 * Checks values read from a screen and returns a GoogleTest result that carries the reason for a
 * failure. Colours are compared channel by channel as fractions from 0 to 1, stopping at the first
 * channel out of place. For text, the font asked for is read from the item, then the family it
 * resolves to is compared with the one TextStyles gives for that weight.
 */
#include "screen_support/ScreenAssertions.h"

#include <QFontInfo>
#include <algorithm>
#include <cmath>

#include "ui/kit/TextStyles.h"

namespace duovella::testing {

::testing::AssertionResult isBetween(const QColor& c, const QColor& from, const QColor& to) {
  const double got[] = {c.redF(), c.greenF(), c.blueF(), c.alphaF()};
  const double a[] = {from.redF(), from.greenF(), from.blueF(), from.alphaF()};
  const double b[] = {to.redF(), to.greenF(), to.blueF(), to.alphaF()};
  bool moved = false;
  for (int i = 0; i < 4; ++i) {
    const double low = std::min(a[i], b[i]);
    const double high = std::max(a[i], b[i]);
    // A channel whose ends nearly coincide shows no progress, so it only has to stay within 0.002
    // of them.
    if (high - low < 1e-3) {
      if (std::abs(got[i] - low) > 2e-3) return ::testing::AssertionFailure() << "channel " << i << " moved";
      continue;
    }
    moved = true;
    // The outer 5 % at either end counts as not yet moved or already arrived: from 0.2 to 0.6,
    // only values above 0.22 and below 0.58 pass.
    const double margin = (high - low) * 0.05;
    if (got[i] <= low + margin || got[i] >= high - margin)
      return ::testing::AssertionFailure()
             << qPrintable(c.name(QColor::HexArgb)) << " is not between " << qPrintable(from.name(QColor::HexArgb))
             << " and " << qPrintable(to.name(QColor::HexArgb)) << " in channel " << i;
  }
  // With equal ends no channel could prove a change, so this fails instead of passing for nothing.
  if (!moved) return ::testing::AssertionFailure() << "the two colours are the same";
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult isSetInRoundedFace(const QQuickItem* text, QFont::Weight weight) {
  if (!text) return ::testing::AssertionFailure() << "no such text";
  const QFont font = text->property("font").value<QFont>();
  if (font.weight() != weight)
    return ::testing::AssertionFailure() << "weight " << font.weight() << " instead of " << weight;
  // QFontInfo tells the family really matched, which differs from the one requested when that font
  // is not installed.
  const QString family = QFontInfo(font).family();
  if (family != TextStyles::family(weight))
    return ::testing::AssertionFailure() << "drawn in " << qPrintable(family) << " instead of "
                                         << qPrintable(TextStyles::family(weight));
  return ::testing::AssertionSuccess();
}

}  // namespace duovella::testing
