
#include "ui/kit/MascotStyles.h"

#include "model/MascotAvatarStyle.h"
#include "model/StressMood.h"
#include "ui/kit/HealingTheme.h"
#include "ui/kit/QtColor.h"

namespace duovella {

namespace {
QVariantList colorList(const std::array<Rgba, 3>& colors) {
  QVariantList list;
  for (const Rgba& color : colors) list.append(toQColor(color));
  return list;
}
}  // namespace

QString MascotStyles::styleOf(const QString& avatarValue) { return MascotAvatarStyle::from(avatarValue).rawValue(); }

QColor MascotStyles::primaryTint(const QString& avatarValue) {
  return toQColor(MascotAvatarStyle::from(avatarValue).primaryTint());
}

QVariantList MascotStyles::auroraGlowColors(const QString& avatarValue, bool dark) {
  const auto glows =
      HealingTheme::auroraGlows(MascotAvatarStyle::from(avatarValue), dark ? ColorScheme::dark : ColorScheme::light);
  return colorList({glows[0].color, glows[1].color, glows[2].color});
}

QVariantList MascotStyles::auroraColors(const QString& avatarValue) {
  return colorList(MascotAvatarStyle::from(avatarValue).auroraColors());
}

QString MascotStyles::characterName(const QString& avatarValue) {
  return MascotAvatarStyle::from(avatarValue).characterName();
}

QString MascotStyles::themeColorName(const QString& avatarValue) {
  return MascotAvatarStyle::from(avatarValue).themeColorName();
}

QString MascotStyles::moodOf(qint64 stressScore) { return StressMood::from(stressScore).rawValue(); }

}  // namespace duovella
