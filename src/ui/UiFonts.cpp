#include "ui/UiFonts.h"

#include <QFont>
#include <QGuiApplication>

namespace duovella::UiFonts {

QString roundedFamily() { return QStringLiteral("Quicksand"); }

QStringList families() {
  // The emoji face comes before the Chinese one so that emoji with a variation selector are drawn
  // in colour; the Yi face carries the kaomoji glyph ꒳.
  return {roundedFamily(),
          QStringLiteral("Noto Color Emoji"),
          QStringLiteral("Noto Sans CJK SC"),
          QStringLiteral("Noto Sans"),
          QStringLiteral("Noto Sans Symbols 2"),
          QStringLiteral("Nuosu SIL")};
}

void install() {
  QFont font = QGuiApplication::font();
  font.setFamilies(families());
  QGuiApplication::setFont(font);
}

}  // namespace duovella::UiFonts
