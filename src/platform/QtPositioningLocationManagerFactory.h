#pragma once
// Makes location managers over the system's default Qt Positioning source.

#include "platform/LocationManagerFactory.h"

namespace duovella {

class QtPositioningLocationManagerFactory : public LocationManagerFactory {
 public:
  std::unique_ptr<LocationManager> create() override;
};

}  // namespace duovella
