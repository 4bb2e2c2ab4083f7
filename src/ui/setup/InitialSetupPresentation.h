#pragma once
// The first-run setup's fixed looks as QML reads them: the step indicator, the main button's title,
// the permission chip's text and the health row's tint.

#include <QtQml/qqmlregistration.h>

#include <QColor>
#include <QObject>
#include <QString>

namespace duovella {

class InitialSetupPresentation : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(QColor healthTint READ healthTint CONSTANT FINAL)

 public:
  using QObject::QObject;

  static QColor healthTint();

  // The capsule of step `index` while the screen shows `step` (the ends the …At versions run between).
  static double indicatorWidth(int index, int step);
  static QColor indicatorColor(int index, int step, const QColor& accent, const QColor& inkMuted);
  // The same capsule `progress` of the way from step 0 to step 1 (along a spring that may overshoot
  // 1 a little): the width follows the progress, the colour stays between the two steps' colours.
  Q_INVOKABLE static double indicatorWidthAt(int index, double progress);
  Q_INVOKABLE static QColor indicatorColorAt(int index, double progress, const QColor& accent, const QColor& inkMuted);

  Q_INVOKABLE static QString mainButtonTitle(int step);
  Q_INVOKABLE static QString permissionChipText(bool done);
};

}  // namespace duovella
