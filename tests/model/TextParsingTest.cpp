/*
 * Runs four text helpers against tables of input and expected result: whole integers, finite
 * doubles, prefix matching and character counting. The two number parsers answer with an optional,
 * so rejected input is an empty optional and not a zero. The two character helpers work on what a
 * reader sees as one character, not on UTF-16 units. Each loop streams the input into its check,
 * so a failing row can be told from the others.
 */
#include <gtest/gtest.h>

#include <limits>

#include "model/TextParsing.h"

namespace duovella {
namespace {

TEST(TextParsing, ParsesWholeDecimalIntegersOnly) {
  // The two limits parse and the next number outward does not, so an overflow is refused, neither
  // wrapped nor clamped. Only ASCII digits with at most one sign count; leading zeros are fine, so
  // 007 gives 7.
  const std::pair<const char16_t*, std::optional<qint64>> cases[] = {
      {u"0", 0},
      {u"42", 42},
      {u"+42", 42},
      {u"-42", -42},
      {u"007", 7},
      {u"9223372036854775807", std::numeric_limits<qint64>::max()},
      {u"-9223372036854775808", std::numeric_limits<qint64>::min()},
      {u"9223372036854775808", std::nullopt},
      {u"-9223372036854775809", std::nullopt},
      {u"99999999999999999999999999", std::nullopt},
      {u"", std::nullopt},
      {u"+", std::nullopt},
      {u"-", std::nullopt},
      {u"+-1", std::nullopt},
      {u" 1", std::nullopt},
      {u"1 ", std::nullopt},
      {u"1.0", std::nullopt},
      {u"1e3", std::nullopt},
      {u"0x10", std::nullopt},
      {u"\uFF11", std::nullopt},  // full-width digit one
      {u"\u0661", std::nullopt},  // Arabic-Indic digit one
  };
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(text::parseInteger(QString::fromUtf16(text)), expected) << QString::fromUtf16(text).toStdString();
  }
}

TEST(TextParsing, ParsesFiniteDoublesWithoutSurroundings) {
  // 1e400 is beyond the largest double, about 1.8e308, and is refused instead of becoming
  // infinity. The "-0" row compares equal to 0.0 whichever sign the zero has.
  const std::pair<const char*, std::optional<double>> cases[] = {
      {"30.29", 30.29},        {"-33.87", -33.87},
      {"+1.5", 1.5},           {"12", 12.0},
      {"1e2", 100.0},          {"-0", 0.0},
      {"", std::nullopt},      {" 1", std::nullopt},
      {"1 ", std::nullopt},    {"1,5", std::nullopt},
      {"abc", std::nullopt},   {"nan", std::nullopt},
      {"inf", std::nullopt},   {"-inf", std::nullopt},
      {"1e400", std::nullopt}, {"1.2.3", std::nullopt},
      {"-", std::nullopt},
  };
  for (const auto& [text, expected] : cases)
    EXPECT_EQ(text::parseFiniteDouble(QString::fromUtf8(text)), expected) << text;
}

TEST(TextParsing, PrefixMustEndOnACharacterBoundary) {
  // A matching run of UTF-16 units is not enough: the text must also have a character boundary
  // where the prefix ends. In the accent row the first five units match, yet the bracket and
  // U+0301 form one character, so the answer is false.
  const struct {
    const char16_t* text;
    const char16_t* prefix;
    bool expected;
  } cases[] = {
      {u"[hug]x", u"[hug]", true},
      {u"[hug]", u"[hug]", true},
      {u"[hug", u"[hug]", false},
      {u" [hug]x", u"[hug]", false},
      {u"[hug]\u0301x", u"[hug]", false},      // combining accent joins the bracket
      {u"[hug]\uFE0Fx", u"[hug]", false},      // variation selector joins the bracket
      {u"[hug]\u200Dx", u"[hug]", false},      // zero-width joiner joins the bracket
      {u"[hug]\u2601\uFE0F", u"[hug]", true},  // an emoji starts a new character
      {u"\u2601\uFE0F x", u"\u2601", false},   // the emoji without its selector is another character
      {u"\u2601\uFE0F x", u"\u2601\uFE0F", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(text::startsWithWholeCharacters(QString::fromUtf16(c.text), QString::fromUtf16(c.prefix)), c.expected)
        << QString::fromUtf16(c.text).toStdString();
  }
}

TEST(TextParsing, CountsUserPerceivedCharacters) {
  // The family row holds three emoji of two units each and two joiners, 8 units in all, and counts
  // as 1.
  const std::pair<const char16_t*, qsizetype> cases[] = {
      {u"", 0},
      {u"AB12CD", 6},
      {u"\u2601\uFE0F", 1},
      {u"\U0001F468\u200D\U0001F469\u200D\U0001F467", 1},  // family emoji sequence
      {u"e\u0301", 1},
      {u"\U0001F1E8\U0001F1F3", 1},  // flag
      {u"杭州", 2},
  };
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(text::characterCount(QString::fromUtf16(text)), expected) << QString::fromUtf16(text).toStdString();
  }
  // A lone surrogate still counts as one.
  EXPECT_EQ(text::characterCount(QString(QChar(0xD800))), 1);
}

}  // namespace
}  // namespace duovella
