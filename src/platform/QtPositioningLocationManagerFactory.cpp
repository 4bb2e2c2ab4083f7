/*
 * Gives a manager its source at creation once the factory is started; earlier managers are
 * remembered by weak pointer, and start() attaches a source to those still alive.
 */
#include "platform/QtPositioningLocationManagerFactory.h"

#include <QGeoPositionInfoSource>

#include "platform/QtPositioningLocationManager.h"

namespace duovella {

QtPositioningLocationManagerFactory::QtPositioningLocationManagerFactory(SourceMaker makeSource)
    : makeSource_(std::move(makeSource)) {
  if (!makeSource_) makeSource_ = [] { return QGeoPositionInfoSource::createDefaultSource(nullptr); };
}

std::unique_ptr<LocationManager> QtPositioningLocationManagerFactory::create() {
  if (started_) return std::make_unique<QtPositioningLocationManager>(makeSource_());
  auto manager = std::make_unique<QtPositioningLocationManager>(QtPositioningLocationManager::SourceLater{});
  // A manager its owner has destroyed leaves a null QPointer; dropping those keeps the list from
  // growing with each create() before start().
  waiting_.removeAll(nullptr);
  waiting_.append(manager.get());
  return manager;
}

void QtPositioningLocationManagerFactory::start() {
  if (started_) return;
  started_ = true;
  for (const QPointer<QtPositioningLocationManager>& manager : std::exchange(waiting_, {}))
    if (manager) manager->attachSource(makeSource_());
}

}  // namespace duovella
