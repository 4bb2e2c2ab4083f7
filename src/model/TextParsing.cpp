/*
 * Reads and writes numbers as text without regard to locale, and measures text in grapheme
 * clusters rather than UTF-16 units. The two parsers report bad input as an absent result, so
 * callers never have to tell a real zero from a failure. The functions share no state and can be
 * called in any order.
 */
#include "model/TextParsing.h"

#include <QTextBoundaryFinder>
#include <charconv>
#include <cmath>
#include <limits>

namespace duovella::text {

std::optional<qint64> parseInteger(const QString& text) {
  qsizetype i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
    negative = text[i] == u'-';
    ++i;
  }
  if (i == text.size()) return std::nullopt;
  // Accumulate as a negative number so that the minimum value fits too.
  qint64 value = 0;
  constexpr qint64 kMin = std::numeric_limits<qint64>::min();
  for (; i < text.size(); ++i) {
    const char16_t c = text[i].unicode();
    if (c < u'0' || c > u'9') return std::nullopt;
    const int digit = c - u'0';
    // Tests before multiplying, since signed overflow is undefined. With value at
    // -922337203685477580, digit 8 passes and gives exactly the minimum, while digit 9 makes the
    // limit -922337203685477579 and is refused.
    if (value < (kMin + digit) / 10) return std::nullopt;
    value = value * 10 - digit;
  }
  if (!negative) {
    // The minimum has no positive counterpart, so "9223372036854775808" is refused while the same
    // digits after "-" are accepted.
    if (value == kMin) return std::nullopt;
    value = -value;
  }
  return value;
}

std::optional<double> parseFiniteDouble(const QString& text) {
  if (text.isEmpty()) return std::nullopt;
  // toDouble would skip surrounding white space; the whole field must be the number.
  if (text.front().isSpace() || text.back().isSpace()) return std::nullopt;
  bool ok = false;
  const double value = text.toDouble(&ok);
  if (!ok || !std::isfinite(value)) return std::nullopt;
  return value;
}

QString formatFixed(double value, int decimals) {
  char buffer[400];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  // The largest doubles have 309 integer digits, so a high `decimals` can overrun the buffer;
  // QString then does the formatting.
  if (result.ec != std::errc()) return QString::number(value, 'f', decimals);
  return QString::fromLatin1(buffer, result.ptr - buffer);
}

bool startsWithWholeCharacters(const QString& text, const QString& prefix) {
  if (!text.startsWith(prefix)) return false;
  if (text.size() == prefix.size() || prefix.isEmpty()) return true;
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
  // A prefix "e" matches the code units of "e" plus a combining accent, but position 1 lies inside
  // that cluster, so the answer is false.
  finder.setPosition(prefix.size());
  return finder.isAtBoundary();
}

qsizetype characterCount(const QString& text) {
  if (text.isEmpty()) return 0;
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
  qsizetype count = 0;
  while (finder.toNextBoundary() != -1) ++count;
  return count;
}

}  // namespace duovella::text
