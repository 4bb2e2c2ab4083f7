/*
 * These tests fix the notes that carry a quick care action as text and the way they are read back.
 * A note in cloud form is a tag such as [hug] directly followed by the plain text, and parsing
 * returns an action together with the text to show. A known tag at the very start decides; without
 * one, certain words in the text do, and hug is the fallback. The remaining tests cover removing
 * the tag alone and the pill colours for light and dark.
 */
#include <gtest/gtest.h>

#include <QSet>

#include "model/QuickCareAction.h"

namespace duovella {
namespace {

TEST(QuickCareAction, CasesRawValuesAndNotes) {
  const QList<QuickCareAction> all = QuickCareAction::allCases();
  ASSERT_EQ(all.size(), 4);
  // The cloud form is the raw value in square brackets followed by the plain form, with no space
  // between. Changing a raw value therefore changes the tag in notes, and notes written with the
  // old tag are no longer recognised by it.
  const struct {
    const char* raw;
    const char16_t* cloud;
    const char16_t* plain;
  } expected[] = {
      {"hug", u"[hug]\u2601\uFE0F 给你一个大大的抱抱", u"\u2601\uFE0F 给你一个大大的抱抱"},
      {"water", u"[water]\U0001F9CB 记得喝口水", u"\U0001F9CB 记得喝口水"},
      {"charge", u"[charge]\u26A1\uFE0F 记得给手机充个电", u"\u26A1\uFE0F 记得给手机充个电"},
      {"goodnight", u"[goodnight]\U0001F319 晚安\uFF0C早点睡", u"\U0001F319 晚安\uFF0C早点睡"},
  };
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(all[i].rawValue(), QString::fromUtf8(expected[i].raw));
    EXPECT_EQ(all[i].id(), all[i].rawValue());
    EXPECT_EQ(QuickCareAction::fromRawValue(all[i].rawValue()), all[i]);
    EXPECT_EQ(all[i].cloudNote(), QString::fromUtf16(expected[i].cloud));
    EXPECT_EQ(all[i].plainNote(), QString::fromUtf16(expected[i].plain));
    // Stripping must undo exactly what the cloud form adds, so the two are checked against each
    // other.
    EXPECT_EQ(QuickCareAction::stripTag(all[i].cloudNote()), all[i].plainNote());
  }
  // A poke uses the same tag format but is not one of the four actions: the next line shows that
  // "poke" has no raw value match, and parsing such a note reports hug.
  EXPECT_EQ(QuickCareAction::pokeNote(), QString::fromUtf16(u"[poke]\U0001F49E 戳了戳你的小脸蛋"));
  for (const char* bad : {"poke", "Hug", "", " hug", "goodNight"}) EXPECT_FALSE(QuickCareAction::fromRawValue(bad));
  EXPECT_EQ(QSet<QuickCareAction>(all.begin(), all.end()).size(), 4);
}

// The name also becomes the last part of the test's name, which GoogleTest limits to letters,
// digits and underscores and requires to be unique. This is why these names have no spaces.
struct ParseCase {
  const char* name;
  std::optional<QString> note;
  QuickCareAction action;
  QString cleanText;
};

class ParseFromCloudNote : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseFromCloudNote, FindsActionAndText) {
  const auto& c = GetParam();
  // Parsing gives an action for any of these notes, even an absent one, so callers get no separate
  // signal for a note that was not understood.
  const auto parsed = QuickCareAction::parseFromCloudNote(c.note);
  EXPECT_EQ(parsed.action, c.action);
  EXPECT_EQ(parsed.cleanText, c.cleanText);
}

// The text expected for both an absent and an empty note. A note holding only a tag is different:
// "[water]" gives an empty text and no default.
const QString kHugPlain = QStringLiteral("☁️ 给你一个大大的抱抱");

// A leading known tag wins over the words behind it, and only the tag is removed; later spaces
// stay. Otherwise words are tried in the order water, charge, goodnight, and the text is returned
// unchanged. So " [hug]快去喝水" has no valid tag because of its leading space, and the word 喝水 makes
// it water. In " [water]🧋 记得喝口水" that word is split by another character and the tag does not
// count, so the result is hug.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseFromCloudNote,
    ::testing::Values(
        ParseCase{"absent", std::nullopt, QuickCareAction::hug, kHugPlain},
        ParseCase{"empty", QString(), QuickCareAction::hug, kHugPlain},
        ParseCase{"hug", QuickCareAction::hug.cloudNote(), QuickCareAction::hug, QuickCareAction::hug.plainNote()},
        ParseCase{"water", QuickCareAction::water.cloudNote(), QuickCareAction::water,
                  QuickCareAction::water.plainNote()},
        ParseCase{"charge", QuickCareAction::charge.cloudNote(), QuickCareAction::charge,
                  QuickCareAction::charge.plainNote()},
        ParseCase{"goodnight", QuickCareAction::goodnight.cloudNote(), QuickCareAction::goodnight,
                  QuickCareAction::goodnight.plainNote()},
        ParseCase{"poke", QuickCareAction::pokeNote(), QuickCareAction::hug, QStringLiteral("💞 戳了戳你的小脸蛋")},
        ParseCase{"tagOnly", QStringLiteral("[water]"), QuickCareAction::water, QString()},
        ParseCase{"tagKeepsSpaces", QStringLiteral("[charge]  快充电 "), QuickCareAction::charge,
                  QStringLiteral("  快充电 ")},
        ParseCase{"tagWinsOverWords", QStringLiteral("[hug]记得喝水"), QuickCareAction::hug,
                  QStringLiteral("记得喝水")},
        ParseCase{"chargeBeforeGoodnight", QStringLiteral("充电了吗？晚安"), QuickCareAction::charge,
                  QStringLiteral("充电了吗？晚安")},
        ParseCase{"waterBeforeCharge", QStringLiteral("喝水，然后充电"), QuickCareAction::water,
                  QStringLiteral("喝水，然后充电")},
        ParseCase{"warmWater", QStringLiteral("来杯温水"), QuickCareAction::water, QStringLiteral("来杯温水")},
        ParseCase{"sleep", QStringLiteral("早点睡觉"), QuickCareAction::goodnight, QStringLiteral("早点睡觉")},
        ParseCase{"goodnightWord", QStringLiteral("晚安啦"), QuickCareAction::goodnight, QStringLiteral("晚安啦")},
        ParseCase{"freeText", QStringLiteral("想你了"), QuickCareAction::hug, QStringLiteral("想你了")},
        ParseCase{"spaceBeforeTag", QStringLiteral(" [water]🧋 记得喝口水"), QuickCareAction::hug,
                  QStringLiteral(" [water]🧋 记得喝口水")},
        ParseCase{"spaceBeforeTagWithWords", QStringLiteral(" [hug]快去喝水"), QuickCareAction::water,
                  QStringLiteral(" [hug]快去喝水")},
        ParseCase{"unknownTag", QStringLiteral("[kiss]😘 亲亲"), QuickCareAction::hug, QStringLiteral("[kiss]😘 亲亲")},
        ParseCase{"unknownTagWithWords", QStringLiteral("[kiss]晚安"), QuickCareAction::goodnight,
                  QStringLiteral("[kiss]晚安")},
        ParseCase{"caseMatters", QStringLiteral("[Water]hi"), QuickCareAction::hug, QStringLiteral("[Water]hi")},
        // The closing bracket carries a combining mark: as a whole character it is not "]".
        ParseCase{"tagCharacterNotWhole", QString::fromUtf16(u"[water]\u0301 hi"), QuickCareAction::hug,
                  QString::fromUtf16(u"[water]\u0301 hi")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(QuickCareAction, StripTag) {
  // Only one tag at the start is removed, so "[hug][water]x" keeps "[water]x", and the space after
  // a tag remains. The poke note comes back whole here, although parseFromCloudNote takes its tag
  // off. In the last row a combining keycap joins the closing bracket into one character, so the
  // tag does not match.
  const std::pair<QString, QString> cases[] = {
      {QuickCareAction::pokeNote(), QuickCareAction::pokeNote()},
      {QStringLiteral("[hug]"), QString()},
      {QStringLiteral("[hug][water]x"), QStringLiteral("[water]x")},
      {QStringLiteral("[kiss]x"), QStringLiteral("[kiss]x")},
      {QStringLiteral(" [hug]x"), QStringLiteral(" [hug]x")},
      {QString(), QString()},
      {QStringLiteral("[goodnight] 晚安"), QStringLiteral(" 晚安")},
      {QString::fromUtf16(u"[hug]\u20E3x"), QString::fromUtf16(u"[hug]\u20E3x")},
  };
  for (const auto& [note, expected] : cases) EXPECT_EQ(QuickCareAction::stripTag(note), expected) << note.toStdString();
}

TEST(QuickCareAction, PillColoursFollowTheInterfaceStyle) {
  // Only the dark backgrounds are translucent, with an alpha of 0.55, so whatever lies under the
  // pill shows through in dark mode. The other three colours of each action are opaque.
  const struct {
    QuickCareAction action;
    Rgba bgLight, bgDark, fgLight, fgDark;
  } cases[] = {
      {QuickCareAction::hug,
       {0.99, 0.89, 0.94, 1},
       {0.44, 0.18, 0.30, 0.55},
       {0.76, 0.16, 0.42, 1},
       {0.99, 0.72, 0.84, 1}},
      {QuickCareAction::water,
       {0.87, 0.95, 1.00, 1},
       {0.14, 0.30, 0.46, 0.55},
       {0.05, 0.44, 0.68, 1},
       {0.64, 0.86, 1.00, 1}},
      {QuickCareAction::charge,
       {0.86, 0.98, 0.90, 1},
       {0.14, 0.36, 0.26, 0.55},
       {0.10, 0.52, 0.28, 1},
       {0.62, 0.94, 0.76, 1}},
      {QuickCareAction::goodnight,
       {0.92, 0.90, 1.00, 1},
       {0.26, 0.20, 0.48, 0.55},
       {0.42, 0.20, 0.78, 1},
       {0.80, 0.74, 1.00, 1}},
  };
  for (const auto& c : cases) {
    // One colour object holds both variants and picks one when it is resolved, so both schemes are
    // checked on the same action.
    EXPECT_EQ(c.action.pillBackground().resolve(ColorScheme::light), c.bgLight) << c.action.rawValue().toStdString();
    EXPECT_EQ(c.action.pillBackground().resolve(ColorScheme::dark), c.bgDark);
    EXPECT_EQ(c.action.pillForeground().resolve(ColorScheme::light), c.fgLight);
    EXPECT_EQ(c.action.pillForeground().resolve(ColorScheme::dark), c.fgDark);
  }
}

}  // namespace
}  // namespace duovella
