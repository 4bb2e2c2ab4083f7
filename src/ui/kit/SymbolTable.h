#pragma once
// The system-symbol names the screens use, each mapped to a glyph of the icon font.

#include <QString>
#include <optional>

namespace duovella::SymbolTable {

// The icon font's family name.
QString fontFamily();
// The glyph for a symbol name; absent for a name the table does not know.
std::optional<QString> glyph(const QString& symbolName);

}  // namespace duovella::SymbolTable
