#pragma once
// The rules the first-run setup and the settings sheet share for the profile they edit: what the
// nickname field opens with, which name a typed text saves, and which style a stored avatar value
// opens as.

#include <QString>

#include "ui/kit/MascotStyles.h"

namespace duovella {

class ProfileForm {
 public:
  // The name saved when none was typed.
  static inline const QString kDefaultNickname = QStringLiteral("我");

  // The stored name, but empty for the default name, so that the field's placeholder shows.
  static QString prefillNickname(const QString& storedNickname);
  // The typed text trimmed of white space and line breaks at both ends; the default name when
  // nothing is left.
  static QString nicknameToSave(const QString& typed);
  // The style of the stored avatar value, read leniently (an unknown value opens as cloud).
  static MascotStyles::Style prefillStyle(const QString& storedAvatar);
};

}  // namespace duovella
