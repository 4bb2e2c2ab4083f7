/*
 * Supplies the default factory, whose callable makes a new REST backend at each call over the
 * referenced platform.
 */
#include "services/CoupleSyncBackendFactory.h"

#include "sync/SupabaseRESTBackend.h"

namespace duovella {

CoupleSyncBackendFactory defaultCoupleSyncBackendFactory(Platform& platform) {
  return
      [&platform]() -> std::shared_ptr<CoupleSyncBackend> { return std::make_shared<SupabaseRESTBackend>(platform); };
}

}  // namespace duovella
