#pragma once
// Assertions over what a screen draws: a colour part-way through a change, and a text set in the
// rounded face of its weight.

#include <gtest/gtest.h>

#include <QColor>
#include <QFont>
#include <QQuickItem>

namespace duovella::testing {

// Whether every channel of `c` lies strictly between those of `from` and `to` where the two differ
// (and at their value where they do not).
::testing::AssertionResult isBetween(const QColor& c, const QColor& from, const QColor& to);
// Whether the text item `text` asks for `weight` and is drawn in the rounded face of that weight.
::testing::AssertionResult isSetInRoundedFace(const QQuickItem* text, QFont::Weight weight);

}  // namespace duovella::testing
