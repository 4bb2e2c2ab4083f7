/*
 * Converts between stored profile values and what the form edits; the default name opens as an
 * empty field, and saving that empty field gives the default name again.
 */
#include "ui/shell/ProfileForm.h"

namespace duovella {

QString ProfileForm::prefillNickname(const QString& storedNickname) {
  return storedNickname == kDefaultNickname ? QString() : storedNickname;
}

QString ProfileForm::nicknameToSave(const QString& typed) {
  const QString trimmed = typed.trimmed();
  return trimmed.isEmpty() ? kDefaultNickname : trimmed;
}

MascotStyles::Style ProfileForm::prefillStyle(const QString& storedAvatar) {
  return MascotStyles::styleOf(storedAvatar);
}

}  // namespace duovella
