#pragma once
// The two-city weather bar's chips, comparison line and refused rule, and its way to the location
// settings; the QML singleton `WeatherBarPresentation`.

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QString>
#include <QVariant>
#include <optional>

#include "model/CityWeatherSnapshot.h"
#include "platform/LocationAuthorizationStatus.h"
#include "ui/dashboard/weather/WeatherBarContent.h"

class QQmlEngine;
class QJSEngine;

namespace duovella {

class SystemSettings;

class WeatherBarPresentation : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

 public:
  explicit WeatherBarPresentation(SystemSettings* systemSettings, QObject* parent = nullptr);
  static WeatherBarPresentation* create(QQmlEngine* engine, QJSEngine*);

  static bool isRefused(LocationAuthorizationStatus status);
  // The status of its enum value; unknown values read as not determined.
  static LocationAuthorizationStatus statusOf(int value);
  // The weather a QML value holds; absent for undefined, null or anything else.
  static std::optional<CityWeatherSnapshot> weatherOf(const QVariant& value);
  static WeatherBarContent contentFor(const std::optional<CityWeatherSnapshot>& myWeather, const QString& partnerName,
                                      const std::optional<CityWeatherSnapshot>& partnerWeather,
                                      LocationAuthorizationStatus status);

  Q_INVOKABLE duovella::WeatherBarContent content(const QVariant& myWeather, const QString& partnerName,
                                                  const QVariant& partnerWeather, int authStatus) const;
  // Opens the location settings, only while access is refused; true when it asked.
  Q_INVOKABLE bool openLocationSettings(int authStatus) const;

 private:
  SystemSettings* systemSettings_;
};

}  // namespace duovella
