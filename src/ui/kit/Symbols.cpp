/*
 * Flattens the table's optional glyph into plain text that QML can bind to.
 */
#include "ui/kit/Symbols.h"

#include <QtDebug>

#include "ui/kit/SymbolTable.h"

namespace duovella {

QString Symbols::family() { return SymbolTable::fontFamily(); }

QString Symbols::glyph(const QString& name) {
  // An empty name returns before the lookup, so it gives empty text without a warning.
  if (name.isEmpty()) return {};
  const auto glyph = SymbolTable::glyph(name);
  if (!glyph) {
    qWarning("No glyph for the symbol \"%s\"", qUtf8Printable(name));
    return {};
  }
  return *glyph;
}

}  // namespace duovella
