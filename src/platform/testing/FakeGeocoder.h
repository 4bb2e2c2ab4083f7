#pragma once
// A scripted geocoder for tests: answers every lookup with the set answer, at once or when the
// test releases the held lookups, and records what was asked.

#include <QObject>

#include "platform/Geocoder.h"

namespace duovella {

class FakeGeocoder : public QObject, public Geocoder {
  Q_OBJECT
 public:
  struct Lookup {
    double latitude;
    double longitude;
    QString localeIdentifier;
  };

  QCoro::Task<std::optional<QList<Placemark>>> reverseGeocode(double latitude, double longitude,
                                                              QString localeIdentifier) override;

  // Absent makes lookups fail.
  void setAnswer(std::optional<QList<Placemark>> answer) { answer_ = std::move(answer); }
  // While held, lookups wait until release().
  void setHeld(bool held) { held_ = held; }
  void release() { Q_EMIT released(); }

  const QList<Lookup>& lookups() const { return lookups_; }
  int waiting() const { return waiting_; }

 Q_SIGNALS:
  void released();

 private:
  std::optional<QList<Placemark>> answer_ = QList<Placemark>{};
  bool held_ = false;
  int waiting_ = 0;
  QList<Lookup> lookups_;
};

}  // namespace duovella
