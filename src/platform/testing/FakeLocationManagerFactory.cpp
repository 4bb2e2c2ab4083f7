/*
 * Hands ownership of each new manager to the caller, keeping just a guarded pointer.
 */
#include "platform/testing/FakeLocationManagerFactory.h"

namespace duovella {

std::unique_ptr<LocationManager> FakeLocationManagerFactory::create() {
  auto manager = std::make_unique<FakeLocationManager>(initialStatus, initialLocation);
  created_.append(manager.get());
  return manager;
}

}  // namespace duovella
