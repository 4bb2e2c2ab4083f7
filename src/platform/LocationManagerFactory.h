#pragma once
// Makes location managers; each user of the position service owns its own.

#include <memory>

#include "platform/LocationManager.h"

namespace duovella {

class LocationManagerFactory {
 public:
  virtual ~LocationManagerFactory() = default;
  virtual std::unique_ptr<LocationManager> create() = 0;
};

}  // namespace duovella
