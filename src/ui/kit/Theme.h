#pragma once
// The theme of one window, as the QML singleton `Theme`: the colour scheme drawn now and every
// colour that depends on it, each a property that changes with the scheme.

#include <QtQml/qqmlregistration.h>

#include <QColor>
#include <QObject>

#include "model/ColorScheme.h"
#include "model/DynamicColor.h"

class QQmlEngine;
class QJSEngine;

namespace duovella {

class Theme : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(bool dark READ dark NOTIFY schemeChanged)
  Q_PROPERTY(QColor inkPrimary READ inkPrimary NOTIFY schemeChanged)
  Q_PROPERTY(QColor inkSecondary READ inkSecondary NOTIFY schemeChanged)
  Q_PROPERTY(QColor inkMuted READ inkMuted NOTIFY schemeChanged)
  Q_PROPERTY(QColor canvasBase READ canvasBase NOTIFY schemeChanged)
  Q_PROPERTY(QColor cardFill READ cardFill NOTIFY schemeChanged)
  Q_PROPERTY(QColor cardSecondaryFill READ cardSecondaryFill NOTIFY schemeChanged)
  Q_PROPERTY(QColor settingsCardFill READ settingsCardFill NOTIFY schemeChanged)
  Q_PROPERTY(QColor inputFieldFill READ inputFieldFill NOTIFY schemeChanged)
  Q_PROPERTY(QColor systemGreen READ systemGreen NOTIFY schemeChanged)
  Q_PROPERTY(QColor systemOrange READ systemOrange NOTIFY schemeChanged)
  Q_PROPERTY(QColor systemRed READ systemRed NOTIFY schemeChanged)
  Q_PROPERTY(QColor systemBlue READ systemBlue NOTIFY schemeChanged)
  // System green at 0.14: the fill behind a green status chip.
  Q_PROPERTY(QColor systemGreenChipFill READ systemGreenChipFill NOTIFY schemeChanged)
  // The track of a switch that is off.
  Q_PROPERTY(QColor switchOffTrack READ switchOffTrack NOTIFY schemeChanged)
  // How far the dim area behind a sheet or dialog darkens what lies under it.
  Q_PROPERTY(double scrimOpacity READ scrimOpacity NOTIFY schemeChanged)
  // Text and symbols on accent-filled buttons.
  Q_PROPERTY(QColor onAccent READ onAccent CONSTANT)

 public:
  // Not default-constructible, so that QML takes the window's own theme through create().
  explicit Theme(QObject* parent) : QObject(parent) {}
  static Theme* create(QQmlEngine* engine, QJSEngine*);

  ColorScheme scheme() const { return scheme_; }
  void setScheme(ColorScheme scheme);
  bool dark() const { return scheme_ == ColorScheme::dark; }
  QColor resolve(const DynamicColor& color) const;

  QColor inkPrimary() const;
  QColor inkSecondary() const;
  QColor inkMuted() const;
  QColor canvasBase() const;
  QColor cardFill() const;
  QColor cardSecondaryFill() const;
  QColor settingsCardFill() const;
  QColor inputFieldFill() const;
  QColor systemGreen() const;
  QColor systemOrange() const;
  QColor systemRed() const;
  QColor systemBlue() const;
  QColor systemGreenChipFill() const;
  QColor switchOffTrack() const;
  double scrimOpacity() const;
  static QColor onAccent() { return QColor(Qt::white); }

  static constexpr double kChipFillOpacity = 0.14;
  static constexpr DynamicColor kSwitchOffTrack{{0.471, 0.471, 0.502, 0.16}, {0.471, 0.471, 0.502, 0.36}};

  // `color` with its opacity multiplied by `opacity`.
  Q_INVOKABLE static QColor withOpacity(const QColor& color, double opacity);

 Q_SIGNALS:
  void schemeChanged();

 private:
  ColorScheme scheme_ = ColorScheme::light;
};

}  // namespace duovella
