#pragma once
// Partner texts that try to take over the app's sentences around them (overrides, embeddings,
// stray isolates, right-to-left names, towers of combining marks), and a check that a sentence of
// the app keeps its own direction whatever partner text it holds.

#include <gtest/gtest.h>

#include <QString>
#include <vector>

namespace duovella::testing {

struct HostileText {
  const char* name;
  QString text;
};

inline QString repeated(QChar c, int count) { return QString(count, c); }

inline std::vector<HostileText> hostileTexts() {
  return {
      {"unclosed right-to-left override", QStringLiteral(u"\u202Eyrollam")},
      {"override in the middle", QStringLiteral(u"Mal\u202Elory")},
      {"left-to-right override", QStringLiteral(u"\u202DMallory")},
      {"right-to-left embedding", QStringLiteral(u"\u202BMallory")},
      {"stray pop directional formatting", QStringLiteral(u"\u202CMallory\u202C")},
      {"isolate already present", QStringLiteral(u"\u2067מרים\u2069")},
      {"unmatched pop directional isolate", QStringLiteral(u"\u2069\u202Eevil")},
      {"unclosed first strong isolate", QStringLiteral(u"\u2068Mallory")},
      {"hebrew name", QStringLiteral(u"מרים")},
      {"arabic name with arabic digits", QStringLiteral(u"مريم ١٢")},
      {"combining marks", QStringLiteral(u"Z") + repeated(QChar(0x0301), 99)},
      {"combining marks on a right-to-left letter", QStringLiteral(u"מ") + repeated(QChar(0x05B4), 40)},
  };
}

// The sentence's only bidi controls are balanced FIRST STRONG ISOLATE ... POP DIRECTIONAL ISOLATE
// pairs (so nothing opened inside partner text reaches past it), its own direction is
// left-to-right, and no character carries more than eight combining marks.
inline ::testing::AssertionResult keepsItsOwnDirection(const QString& sentence) {
  int depth = 0;
  int marks = 0;
  for (const QChar c : sentence) {
    const char16_t u = c.unicode();
    if ((u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2067))
      return ::testing::AssertionFailure() << "holds the control U+" << std::hex << int(u);
    if (u == 0x2068) ++depth;
    if (u == 0x2069 && --depth < 0) return ::testing::AssertionFailure() << "closes an isolate it did not open";
    marks = c.isMark() ? marks + 1 : 0;
    if (marks > 8) return ::testing::AssertionFailure() << "stacks more than eight combining marks";
  }
  if (depth != 0) return ::testing::AssertionFailure() << "leaves an isolate open";
  if (sentence.isRightToLeft()) return ::testing::AssertionFailure() << "reads right to left";
  return ::testing::AssertionSuccess();
}

}  // namespace duovella::testing
