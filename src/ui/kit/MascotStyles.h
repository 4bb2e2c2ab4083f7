#pragma once
// The mascot styles and moods as the screens name them, as the QML singleton `Mascot`: the two
// enumerations (`Mascot.Bunny`, `Mascot.Calm`), a style's colours and names, the style of a stored
// avatar value and the mood of a stress score.

#include <QtQml/qqmlregistration.h>

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>

#include "model/MascotAvatarStyle.h"
#include "model/StressMood.h"
#include "model/VitalSnapshot.h"

namespace duovella {

class MascotStyles : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(Mascot)
  QML_SINGLETON
  // Every style in the picker's order.
  Q_PROPERTY(QList<duovella::MascotStyles::Style> styles READ styles CONSTANT)

 public:
  enum Style { Cloud, Bunny, Kitty, Bear, Chick, Star };
  Q_ENUM(Style)
  enum Mood { Relaxed, Calm, Busy, NeedsHug };
  Q_ENUM(Mood)

  explicit MascotStyles(QObject* parent = nullptr) : QObject(parent) {}

  static MascotAvatarStyle toModel(Style style);
  static Style fromModel(MascotAvatarStyle style);
  static StressMood toModel(Mood mood);
  static Mood fromModel(StressMood mood);
  static QList<Style> styles();

  // The style of a stored avatar value (lenient: a token, a bare name, a legacy emoji; else cloud).
  Q_INVOKABLE static duovella::MascotStyles::Style styleOf(const QString& avatarValue);
  // The value the profile stores for `style` ("bunny").
  Q_INVOKABLE static QString rawValue(duovella::MascotStyles::Style style);
  Q_INVOKABLE static QColor primaryTint(duovella::MascotStyles::Style style);
  // The aurora's glow `index` (0 to 2: c1, c2, c3) in a scheme.
  Q_INVOKABLE static QColor auroraGlow(duovella::MascotStyles::Style style, bool dark, int index);
  Q_INVOKABLE static QString characterName(duovella::MascotStyles::Style style);
  Q_INVOKABLE static QString themeColorName(duovella::MascotStyles::Style style);
  static Mood moodOf(qint64 stressScore);
  // The mood the snapshot's stress score gives.
  Q_INVOKABLE static duovella::MascotStyles::Mood moodOf(const duovella::VitalSnapshot& snapshot);
};

}  // namespace duovella
