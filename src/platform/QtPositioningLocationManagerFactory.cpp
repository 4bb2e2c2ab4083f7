#include "platform/QtPositioningLocationManagerFactory.h"

#include "platform/QtPositioningLocationManager.h"

namespace duovella {

std::unique_ptr<LocationManager> QtPositioningLocationManagerFactory::create() {
  return std::make_unique<QtPositioningLocationManager>();
}

}  // namespace duovella
