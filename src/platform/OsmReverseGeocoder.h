#pragma once
// Reverse geocoding over an OpenStreetMap-style "/reverse" service. The public service allows
// one request a second per app and asks clients to cache, so requests are spaced on the clock
// and answers are kept per coordinate rounded to 0.01 degree.

#include <QByteArray>
#include <QHash>
#include <memory>

#include "platform/Geocoder.h"

namespace duovella {

class Clock;
class HttpSession;
class HttpSessionFactory;

class OsmReverseGeocoder : public Geocoder {
 public:
  static constexpr qint64 kMaxResponseBytes = 1 << 20;
  static constexpr double kRequestSpacingSeconds = 1.0;
  static constexpr int kMaxCachedAnswers = 256;

  // `baseUrl` defaults to the build setting; tests pass a loopback server.
  OsmReverseGeocoder(HttpSessionFactory& http, Clock& clock, QString baseUrl = {});
  ~OsmReverseGeocoder() override;

  QCoro::Task<std::optional<QList<Placemark>>> reverseGeocode(double latitude, double longitude,
                                                              QString localeIdentifier) override;

  // Reads one answer of the service: absent when it is not a valid answer, empty when it names
  // no place.
  static std::optional<QList<Placemark>> decode(const QByteArray& body);

 private:
  QString baseUrl_;
  Clock& clock_;
  std::unique_ptr<HttpSession> session_;
  std::shared_ptr<bool> alive_;
  // Wall-clock time before which the next request may not start.
  double nextSlot_ = 0;
  int waiting_ = 0;
  QHash<QString, QList<Placemark>> cache_;
  QList<QString> cacheOrder_;
};

}  // namespace duovella
