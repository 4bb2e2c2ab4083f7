#pragma once
// Strict number readers for texts that come from outside: the whole text must be the number.

#include <QString>
#include <optional>

namespace duovella::text {

// A decimal integer: an optional "+" or "-", then ASCII digits only; absent on overflow.
std::optional<qint64> parseInteger(const QString& text);
// A finite decimal floating-point number with nothing around it.
std::optional<double> parseFiniteDouble(const QString& text);
// `value` with `decimals` digits after a "." whatever the locale, rounded as printf's "%.Nf" does.
QString formatFixed(double value, int decimals);
// Whether `prefix` ends on a user-perceived character boundary of `text` and `text` starts with it.
bool startsWithWholeCharacters(const QString& text, const QString& prefix);
// Number of user-perceived characters (grapheme clusters).
qsizetype characterCount(const QString& text);

}  // namespace duovella::text
