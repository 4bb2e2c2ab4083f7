/*
 * Commits in two steps: through the platform's input method, then by an event sent to the field
 * itself.
 */
#include "ui/kit/TextComposition.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QQuickItem>

namespace duovella {

void TextComposition::commit(QQuickItem* field) {
  if (!field) return;
  if (field->hasActiveFocus()) QGuiApplication::inputMethod()->commit();
  // Read after the commit above, because reading it earlier would insert the same text twice.
  const QString composing = field->property("preeditText").toString();
  if (composing.isEmpty()) return;
  QInputMethodEvent event;
  event.setCommitString(composing);
  QCoreApplication::sendEvent(field, &event);
}

}  // namespace duovella
