/*
 * Looks up icon-font characters by symbol name in a hash that is built on the first lookup and
 * kept until the process ends. The family name and the code points belong together: text returned
 * by glyph() shows the intended icon only when it is drawn in the family that fontFamily() names,
 * so changing one means checking the other.
 */
#include "ui/kit/SymbolTable.h"

#include <QHash>

namespace duovella::SymbolTable {

QString fontFamily() { return QStringLiteral("Material Icons"); }

std::optional<QString> glyph(const QString& symbolName) {
  // Code points of the Material Icons font.
  static const QHash<QString, char16_t> table = {
      {QStringLiteral("gearshape.fill"), 0xe8b8},
      {QStringLiteral("heart.fill"), 0xe87d},
      {QStringLiteral("sparkles"), 0xe65f},
      {QStringLiteral("moon.stars.fill"), 0xea46},
      {QStringLiteral("moon.zzz.fill"), 0xef44},
      {QStringLiteral("figure.walk"), 0xe536},
      {QStringLiteral("bolt.batteryblock.fill"), 0xe1a3},
      {QStringLiteral("iphone"), 0xe32c},
      {QStringLiteral("bolt.fill"), 0xea0b},
      {QStringLiteral("checkmark.circle.fill"), 0xe86c},
      {QStringLiteral("arrow.left.arrow.right"), 0xe8d4},
      {QStringLiteral("exclamationmark.triangle.fill"), 0xe002},
      {QStringLiteral("arrow.triangle.2.circlepath"), 0xe863},
      {QStringLiteral("doc.on.doc.fill"), 0xe14d},
      {QStringLiteral("bell.badge.fill"), 0xe7f7},
      {QStringLiteral("heart.text.square.fill"), 0xeaa2},
      {QStringLiteral("applewatch.radiowaves.left.and.right"), 0xe334},
      {QStringLiteral("link.badge.plus"), 0xe178},
  };
  const auto found = table.constFind(symbolName);
  if (found == table.constEnd()) return std::nullopt;
  // Each entry fits one UTF-16 unit, so "heart.fill" becomes the one-character string U+E87D. A
  // code point above U+FFFF would need a surrogate pair and a wider value type.
  return QString(QChar(found.value()));
}

}  // namespace duovella::SymbolTable
