/*
 * These tests cover how a partner's text is made fit to stand inside the app's own sentences.
 * PartnerText::bounded removes characters that open or close a writing direction, limits stacked
 * combining marks and cuts the length. PartnerText::isolated then wraps text with right-to-left
 * content in a pair of isolate characters, so that it cannot reorder the words around it. The last
 * test runs both in that order on a list of difficult names.
 */
#include <gtest/gtest.h>

#include "model/PartnerText.h"
#include "support/HostileText.h"

namespace duovella {
namespace {

using testing::repeated;

// A combining acute accent has no width of its own and attaches to the character before it, so a
// long run of them piles up on one letter.
const QChar kAcute(0x0301);
// First strong isolate opens a run whose direction is taken from its own content, and pop
// directional isolate closes it. Each opening character needs its closing one.
const QString kFsi = QStringLiteral(u"\u2068");
const QString kPdi = QStringLiteral(u"\u2069");

struct BoundCase {
  const char* name;
  QString text;
  qsizetype maxCharacters;
  QString expected;
};

TEST(PartnerTextBounded, DropsBidiControlsCapsMarksAndCutsAtACharacterBoundary) {
  // This emoji takes two UTF-16 units but is one code point. Cutting 150 of them to 100 must
  // therefore leave 200 units, which a limit applied to QString::size() would not do.
  const QString emoji = QStringLiteral(u"😀");
  const QString family = QStringLiteral(u"👩\u200D👩\u200D👧");  // five code points, one character
  // Direction controls go first and do not use up the limit: 200 overrides and "ab" with a limit
  // of 2 leave "ab". Each base keeps at most 8 marks. The cut counts code points but drops a whole
  // character that would cross the limit: 98 letters and the five-point family make 103, so 98
  // remain, while 95 letters and the family make exactly 100 and stay. Directional marks such as
  // U+200F are kept because they open no run that needs closing.
  const BoundCase cases[] = {
      {"plain name", QStringLiteral("Mallory"), 100, QStringLiteral("Mallory")},
      {"unclosed right-to-left override", QStringLiteral(u"\u202Eyrollam"), 100, QStringLiteral("yrollam")},
      {"left-to-right override and pop", QStringLiteral(u"\u202DA\u202CB"), 100, QStringLiteral("AB")},
      {"right-to-left embedding", QStringLiteral(u"\u202Bמרים"), 100, QStringLiteral(u"מרים")},
      {"isolates already present", QStringLiteral(u"\u2066a\u2069\u2067b\u2069\u2068c\u2069"), 100,
       QStringLiteral("abc")},
      {"directional marks open nothing and stay", QStringLiteral(u"a\u200Fb\u200Ec\u061C"), 100,
       QStringLiteral(u"a\u200Fb\u200Ec\u061C")},
      {"tower of combining marks", QStringLiteral("Z") + repeated(kAcute, 99), 100,
       QStringLiteral("Z") + repeated(kAcute, 8)},
      {"each base keeps its own marks",
       QStringLiteral("a") + repeated(kAcute, 10) + QStringLiteral("b") + repeated(kAcute, 10), 100,
       QStringLiteral("a") + repeated(kAcute, 8) + QStringLiteral("b") + repeated(kAcute, 8)},
      {"marks without a base", repeated(kAcute, 12), 100, repeated(kAcute, 8)},
      {"vietnamese keeps its two marks", QStringLiteral(u"Vie\u0323\u0302t"), 100, QStringLiteral(u"Vie\u0323\u0302t")},
      {"emoji presentation selector is kept", QStringLiteral(u"\u2601\uFE0F"), 100, QStringLiteral(u"\u2601\uFE0F")},
      {"cut to the limit", QString(150, u'a'), 100, QString(100, u'a')},
      {"exactly the limit", QString(100, u'a'), 100, QString(100, u'a')},
      {"code points, not UTF-16 units", emoji.repeated(150), 100, emoji.repeated(100)},
      {"a character is not split", QString(99, u'a') + QStringLiteral(u"e\u0301"), 100, QString(99, u'a')},
      {"an emoji sequence is not split", QString(98, u'a') + family, 100, QString(98, u'a')},
      {"a sequence ending at the limit stays", QString(95, u'a') + family + QStringLiteral("b"), 100,
       QString(95, u'a') + family},
      {"controls do not count", QStringLiteral(u"\u202E").repeated(200) + QStringLiteral("ab"), 2,
       QStringLiteral("ab")},
      {"nothing allowed", QStringLiteral("abc"), 0, QString()},
  };
  for (const BoundCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PartnerText::bounded(c.text, c.maxCharacters), c.expected);
  }
}

// The expected length also fixes kMaxNameCharacters at 100. The input is ten million characters
// long, so slow work per character would show here as a long test run.
TEST(PartnerTextBounded, ATenMegabyteNameIsCutToTheLimit) {
  const QString huge(10 * 1024 * 1024, u'x');
  EXPECT_EQ(PartnerText::bounded(huge, PartnerText::kMaxNameCharacters), QString(100, u'x'));
}

struct IsolateCase {
  const char* name;
  QString text;
  QString expected;
};

TEST(PartnerTextIsolated, WrapsOnlyRightToLeftTextAndDropsControls) {
  // Only right-to-left letters, Arabic digits or a right-to-left mark cause wrapping; other text
  // comes back without added characters, so plain comparisons still hold. Controls already present
  // are removed first, as a stray closing isolate inside the text would end the new wrapper early.
  // For the same reason a second call gives the same result as the first, with one pair and not
  // two.
  const IsolateCase cases[] = {
      {"left-to-right name unchanged", QStringLiteral("Mallory"), QStringLiteral("Mallory")},
      {"chinese name unchanged", QStringLiteral(u"阿宁"), QStringLiteral(u"阿宁")},
      {"the app's own placeholder unchanged", QStringLiteral("TA"), QStringLiteral("TA")},
      {"hebrew name isolated", QStringLiteral(u"מרים"), kFsi + QStringLiteral(u"מרים") + kPdi},
      {"arabic digits isolated", QStringLiteral(u"١٢"), kFsi + QStringLiteral(u"١٢") + kPdi},
      {"right-to-left mark isolated", QStringLiteral(u"a\u200F"), kFsi + QStringLiteral(u"a\u200F") + kPdi},
      {"unclosed override dropped", QStringLiteral(u"\u202Eyrollam"), QStringLiteral("yrollam")},
      {"own isolates replaced by one", QStringLiteral(u"\u2069\u2067מ\u2069\u2069"),
       kFsi + QStringLiteral(u"מ") + kPdi},
      {"isolating twice isolates once", kFsi + QStringLiteral(u"מ") + kPdi, kFsi + QStringLiteral(u"מ") + kPdi},
      {"empty", QString(), QString()},
  };
  for (const IsolateCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PartnerText::isolated(c.text), c.expected);
  }
}

TEST(PartnerTextIsolated, HostileTextCannotTakeOverTheSentenceAroundIt) {
  for (const testing::HostileText& hostile : testing::hostileTexts()) {
    SCOPED_TRACE(hostile.name);
    // Bounding has to come before isolating. It removes isolate characters, so in the reverse
    // order it would strip the wrapper that isolated() has just added.
    const QString name = PartnerText::bounded(hostile.text, PartnerText::kMaxNameCharacters);
    // The name is tried at the start of a sentence, where it could set the direction of the whole
    // line, and then between other words, where it could affect both sides.
    EXPECT_TRUE(testing::keepsItsOwnDirection(PartnerText::isolated(name) + QStringLiteral(" 的此刻看板")));
    EXPECT_TRUE(
        testing::keepsItsOwnDirection(QStringLiteral("待") + PartnerText::isolated(name) + QStringLiteral("同步")));
  }
}

}  // namespace
}  // namespace duovella
