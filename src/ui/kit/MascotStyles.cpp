/*
 * Translates between the enumerations QML sees and the model's style and mood values, in both
 * directions. The remaining functions are thin: they convert a style, ask the model or the theme,
 * and convert colours to QColor where needed. Nothing is stored, so they can be called in any
 * order.
 */
#include "ui/kit/MascotStyles.h"

#include <algorithm>

#include "ui/kit/HealingTheme.h"
#include "ui/kit/QtColor.h"

namespace duovella {

// Has no default case, so a compiler can warn when a new enumerator is left out. Cloud and any
// value outside the enumeration reach the final return.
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

// Follows the same pattern as the styles, with relaxed as the fallback.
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

// Keeps the order of the model's allCases, so reordering that list reorders this one.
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

QColor MascotStyles::auroraGlow(Style style, bool dark, int index) {
  const auto glows = HealingTheme::auroraGlows(toModel(style), dark ? ColorScheme::dark : ColorScheme::light);
  // The clamp keeps the lookup within the first three glows: -1 gives glow 0 and 5 gives glow 2.
  return toQColor(glows[std::clamp(index, 0, 2)].color);
}

QString MascotStyles::characterName(Style style) { return toModel(style).characterName(); }

QString MascotStyles::themeColorName(Style style) { return toModel(style).themeColorName(); }

MascotStyles::Mood MascotStyles::moodOf(qint64 stressScore) { return fromModel(StressMood::from(stressScore)); }

// This overload is the one QML can call; it defers to the score version so both agree.
MascotStyles::Mood MascotStyles::moodOf(const VitalSnapshot& snapshot) { return moodOf(snapshot.stressScore); }

}  // namespace duovella
