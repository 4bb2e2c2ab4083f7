#pragma once
// What the two-city weather bar shows: the two chips, the comparison line, and whether the bar is
// the way to the location settings.

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QString>

namespace duovella {

struct WeatherBarContent {
  Q_GADGET
  QML_VALUE_TYPE(weatherBarContent)
  Q_PROPERTY(bool refused MEMBER refused)
  Q_PROPERTY(bool myHasWeather MEMBER myHasWeather)
  Q_PROPERTY(QString myEmoji MEMBER myEmoji)
  Q_PROPERTY(QString myText MEMBER myText)
  Q_PROPERTY(bool myHighlighted MEMBER myHighlighted)
  Q_PROPERTY(bool partnerHasWeather MEMBER partnerHasWeather)
  Q_PROPERTY(QString partnerEmoji MEMBER partnerEmoji)
  Q_PROPERTY(QString partnerText MEMBER partnerText)
  Q_PROPERTY(QString comparison MEMBER comparison)

 public:
  // Location access is restricted or denied: a tap on the bar opens the location settings.
  bool refused = false;
  bool myHasWeather = false;
  // Empty without weather.
  QString myEmoji;
  // "city temperature", or the placeholder without weather.
  QString myText;
  // The placeholder is drawn bold in the theme tint.
  bool myHighlighted = false;
  bool partnerHasWeather = false;
  QString partnerEmoji;
  QString partnerText;
  QString comparison;

  bool operator==(const WeatherBarContent&) const = default;
};

}  // namespace duovella
