// The screens' font chain as Qt resolves it: every emoji the screens write is drawn from the
// colour-emoji face, every text symbol of their sentences from a text face.

#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QFontInfo>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QRawFont>
#include <QTextLayout>

#include "ui/kit/TextStyles.h"
#include "ui/kit/UiFonts.h"

namespace duovella {
namespace {

// The families whose glyphs draw `text` in the application font (a variation selector may come
// from another face, as an empty glyph; those are not drawing anything).
QStringList familiesDrawing(const QString& text) {
  QTextLayout layout(text, QGuiApplication::font());
  layout.beginLayout();
  layout.createLine();
  layout.endLayout();
  QStringList families;
  for (const QGlyphRun& run : layout.glyphRuns()) {
    bool inks = false;
    for (const quint32 glyph : run.glyphIndexes()) inks = inks || run.rawFont().boundingRect(glyph).width() >= 0.5;
    if (!inks) continue;
    const QString family = run.rawFont().familyName();
    if (!families.contains(family)) families.append(family);
  }
  return families;
}

TEST(UiFontsTest, EmojiComeInColourAndTextSymbolsAsText) {
  const QString emoji = UiFonts::emojiFamily();
  // As the screens write them: with variation selector 16 where they have it.
  for (const QString& symbol :
       {QStringLiteral("☁️"), QStringLiteral("⚡️"), QStringLiteral("⭐"), QStringLiteral("✨"),
        QStringLiteral("☀️"), QStringLiteral("⛅️"), QStringLiteral("❄️"), QStringLiteral("⛈️"),
        QStringLiteral("🌤️"), QStringLiteral("🧋"), QStringLiteral("🌙"), QStringLiteral("💞"),
        QStringLiteral("💗"), QStringLiteral("🍓"), QStringLiteral("✅"), QStringLiteral("🔋")}) {
    EXPECT_EQ(familiesDrawing(symbol), QStringList{emoji}) << symbol.toStdString();
  }
  for (const QString& symbol : {QStringLiteral("↗"), QStringLiteral("✓"), QStringLiteral("·"), QStringLiteral("♡"),
                                QStringLiteral("✧"), QStringLiteral("≤"), QStringLiteral("≥"), QStringLiteral("…"),
                                QStringLiteral("•"), QStringLiteral("˶"), QStringLiteral("꒳"), QStringLiteral("°")}) {
    const QStringList used = familiesDrawing(symbol);
    EXPECT_FALSE(used.isEmpty()) << symbol.toStdString();
    EXPECT_FALSE(used.contains(emoji)) << symbol.toStdString() << " " << used.join(",").toStdString();
  }
  // In a sentence both keep their kind.
  const QStringList mixed = familiesDrawing(QStringLiteral("未开启定位 · 去开启 ↗"));
  EXPECT_FALSE(mixed.contains(emoji)) << mixed.join(",").toStdString();
  EXPECT_TRUE(familiesDrawing(QStringLiteral("已回复小雨：抱抱收到啦 ☁️")).contains(emoji));
}

TEST(UiFontsTest, EveryFamilyOfTheChainIsInstalled) {
  for (const QString& family : UiFonts::families()) {
    QFont font;
    font.setFamilies({family});
    EXPECT_EQ(QFontInfo(font).family(), family);
  }
}

TEST(UiFontsTest, EveryWeightThePartsNameDrawsWithAFaceOfThatWeight) {
  struct Case {
    const char* name;
    QFont::Weight weight;
    const char* family;
    int drawnWeight;
  };
  // Quicksand has no semibold or heavy face: both take Bold, its heaviest.
  const Case cases[] = {
      {"regular", QFont::Normal, "Quicksand", 400},    {"medium", QFont::Medium, "Quicksand Medium", 500},
      {"semibold", QFont::DemiBold, "Quicksand", 700}, {"bold", QFont::Bold, "Quicksand", 700},
      {"heavy", QFont::ExtraBold, "Quicksand", 700},
  };
  for (const Case& c : cases) {
    QFont font;
    font.setFamily(TextStyles::family(c.weight));
    font.setWeight(c.weight);
    // The face drawn: its family and the weight its style has in the font database.
    const QFontInfo info(font);
    EXPECT_EQ(info.family(), QString::fromLatin1(c.family)) << c.name;
    EXPECT_EQ(QFontDatabase::weight(info.family(), info.styleName()), c.drawnWeight)
        << c.name << " " << info.styleName().toStdString();
    // The other glyphs still come from the chain: Chinese from the Chinese face.
    QTextLayout layout(QStringLiteral("好"), font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    ASSERT_FALSE(layout.glyphRuns().isEmpty()) << c.name;
    EXPECT_EQ(layout.glyphRuns().constFirst().rawFont().familyName(), QStringLiteral("Noto Sans CJK SC")) << c.name;
  }
}

}  // namespace
}  // namespace duovella
