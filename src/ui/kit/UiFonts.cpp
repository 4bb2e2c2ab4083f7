#include "ui/kit/UiFonts.h"

#include <QFont>
#include <QGuiApplication>
#include <QQuickWindow>

namespace duovella::UiFonts {

QString roundedFamily() { return QStringLiteral("Quicksand"); }

QString smileMouthFamily() { return QStringLiteral("Comfortaa"); }
QString frownMouthFamily() { return QStringLiteral("M PLUS 1"); }

QString roundedFamilyFor(int weight) {
  if (weight <= QFont::Light) return QStringLiteral("Quicksand Light");
  if (weight >= QFont::Medium && weight < QFont::DemiBold) return QStringLiteral("Quicksand Medium");
  return roundedFamily();
}

QStringList families() {
  // Qt takes each character from the first family that has it. Text symbols (arrows, check marks,
  // the kaomoji's marks) come from text faces placed before the colour-emoji face; none of those
  // faces has a glyph for the emoji the screens write (☁️ ⚡️ ⭐ ✨ ☀️ …), so those are drawn in
  // colour. The Chinese face has ☀ and ☁ in black and white, so it comes after the emoji face;
  // the Yi face carries the kaomoji glyph ꒳.
  return {roundedFamily(),
          QStringLiteral("Noto Sans"),
          QStringLiteral("DejaVu Math TeX Gyre"),
          emojiFamily(),
          QStringLiteral("Noto Sans CJK SC"),
          QStringLiteral("Noto Sans Symbols2"),
          QStringLiteral("Nuosu SIL")};
}

QString emojiFamily() { return QStringLiteral("Noto Color Emoji"); }

void install() {
  QFont font = QGuiApplication::font();
  font.setFamilies(families());
  QGuiApplication::setFont(font);
  // A text set in one rounded face finds every other glyph in the same chain.
  const QStringList fallbacks = families().mid(1);
  for (const int weight : {int(QFont::Light), int(QFont::Normal), int(QFont::Medium)}) {
    QFont::insertSubstitutions(roundedFamilyFor(weight), fallbacks);
  }
  // Glyphs rasterised by the font engine, as the software renderer draws them: the default
  // distance-field text comes out thinner and dimmer on OpenGL, worst for light text on dark.
  QQuickWindow::setTextRenderType(QQuickWindow::NativeTextRendering);
}

}  // namespace duovella::UiFonts
