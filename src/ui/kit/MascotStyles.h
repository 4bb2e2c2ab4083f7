#pragma once
// The mascot styles and moods as the screens read them, as the QML singleton `Mascot`: a style's
// colours and names, and the mood of a stress score.

#include <QtQml/qqmlregistration.h>

#include <QColor>
#include <QObject>
#include <QString>
#include <QVariantList>

namespace duovella {

class MascotStyles : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(Mascot)
  QML_SINGLETON

 public:
  explicit MascotStyles(QObject* parent = nullptr) : QObject(parent) {}

  // The style of a stored avatar value (lenient: unknown values read as cloud), as its raw value.
  Q_INVOKABLE static QString styleOf(const QString& avatarValue);
  Q_INVOKABLE static QColor primaryTint(const QString& avatarValue);
  // Three colours each: the aurora glows of a scheme (c1, c2, c3) and the style's own.
  Q_INVOKABLE static QVariantList auroraGlowColors(const QString& avatarValue, bool dark);
  Q_INVOKABLE static QVariantList auroraColors(const QString& avatarValue);
  Q_INVOKABLE static QString characterName(const QString& avatarValue);
  Q_INVOKABLE static QString themeColorName(const QString& avatarValue);
  Q_INVOKABLE static QString moodOf(qint64 stressScore);
};

}  // namespace duovella
