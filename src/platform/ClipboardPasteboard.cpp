/*
 * Passes text to and from the application's clipboard, doing nothing or returning nothing when
 * there is no clipboard.
 */
#include "platform/ClipboardPasteboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace duovella {

void ClipboardPasteboard::setString(const QString& text) {
  if (auto* clipboard = QGuiApplication::clipboard()) clipboard->setText(text);
}

std::optional<QString> ClipboardPasteboard::string() const {
  auto* clipboard = QGuiApplication::clipboard();
  if (!clipboard) return std::nullopt;
  const QString text = clipboard->text();
  // A null string means no text; an empty, non-null one is returned.
  if (text.isNull()) return std::nullopt;
  return text;
}

}  // namespace duovella
