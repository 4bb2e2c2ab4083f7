#include "ui/kit/MascotStyles.h"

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

MascotAvatarStyle MascotStyles::toModel(Style style) {
  switch (style) {
    case Bunny:
      return MascotAvatarStyle::bunny;
    case Kitty:
      return MascotAvatarStyle::kitty;
    case Bear:
      return MascotAvatarStyle::bear;
    case Chick:
      return MascotAvatarStyle::chick;
    case Star:
      return MascotAvatarStyle::star;
    case Cloud:
      break;
  }
  return MascotAvatarStyle::cloud;
}

MascotStyles::Style MascotStyles::fromModel(MascotAvatarStyle style) {
  switch (style.value()) {
    case MascotAvatarStyle::Value::cloud:
      return Cloud;
    case MascotAvatarStyle::Value::bunny:
      return Bunny;
    case MascotAvatarStyle::Value::kitty:
      return Kitty;
    case MascotAvatarStyle::Value::bear:
      return Bear;
    case MascotAvatarStyle::Value::chick:
      return Chick;
    case MascotAvatarStyle::Value::star:
      return Star;
  }
  return Cloud;
}

StressMood MascotStyles::toModel(Mood mood) {
  switch (mood) {
    case Calm:
      return StressMood::calm;
    case Busy:
      return StressMood::busy;
    case NeedsHug:
      return StressMood::needsHug;
    case Relaxed:
      break;
  }
  return StressMood::relaxed;
}

MascotStyles::Mood MascotStyles::fromModel(StressMood mood) {
  switch (mood.value()) {
    case StressMood::Value::relaxed:
      return Relaxed;
    case StressMood::Value::calm:
      return Calm;
    case StressMood::Value::busy:
      return Busy;
    case StressMood::Value::needsHug:
      return NeedsHug;
  }
  return Relaxed;
}

QList<MascotStyles::Style> MascotStyles::styles() {
  QList<Style> all;
  for (const MascotAvatarStyle& style : MascotAvatarStyle::allCases()) all.append(fromModel(style));
  return all;
}

MascotStyles::Style MascotStyles::styleOf(const QString& avatarValue) {
  return fromModel(MascotAvatarStyle::from(avatarValue));
}

QString MascotStyles::rawValue(Style style) { return toModel(style).rawValue(); }

QColor MascotStyles::primaryTint(Style style) { return toQColor(toModel(style).primaryTint()); }

QVariantList MascotStyles::auroraGlowColors(Style style, bool dark) {
  const auto glows = HealingTheme::auroraGlows(toModel(style), dark ? ColorScheme::dark : ColorScheme::light);
  return colorList({glows[0].color, glows[1].color, glows[2].color});
}

QVariantList MascotStyles::auroraColors(Style style) { return colorList(toModel(style).auroraColors()); }

QString MascotStyles::characterName(Style style) { return toModel(style).characterName(); }

QString MascotStyles::themeColorName(Style style) { return toModel(style).themeColorName(); }

MascotStyles::Mood MascotStyles::moodOf(qint64 stressScore) { return fromModel(StressMood::from(stressScore)); }

}  // namespace duovella
