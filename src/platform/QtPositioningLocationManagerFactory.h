#pragma once
// Makes location managers over the system's default Qt Positioning source. The source (its plugin
// and its bus connection) is made only once the factory is started, after the first frame;
// managers made before get theirs then.

#include <QList>
#include <QPointer>
#include <functional>

#include "platform/LocationManagerFactory.h"

class QGeoPositionInfoSource;

namespace duovella {

class QtPositioningLocationManager;

class QtPositioningLocationManagerFactory : public LocationManagerFactory {
 public:
  using SourceMaker = std::function<QGeoPositionInfoSource*()>;

  // `makeSource` gives each manager its source (by default the system's default one, or null).
  explicit QtPositioningLocationManagerFactory(SourceMaker makeSource = {});

  std::unique_ptr<LocationManager> create() override;
  // Gives the managers made so far their sources; later managers get one at once. Once.
  void start();

 private:
  SourceMaker makeSource_;
  bool started_ = false;
  QList<QPointer<QtPositioningLocationManager>> waiting_;
};

}  // namespace duovella
