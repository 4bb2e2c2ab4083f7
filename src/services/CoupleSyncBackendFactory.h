#pragma once
// Builds a fresh room backend client for one background pass or one notification reply.

#include <functional>
#include <memory>

#include "sync/CoupleSyncBackend.h"

namespace duovella {

struct Platform;

using CoupleSyncBackendFactory = std::function<std::shared_ptr<CoupleSyncBackend>()>;

// The app's backend (BackendConfig's URL and key) over a new session of `platform`, which must
// outlive the factory.
CoupleSyncBackendFactory defaultCoupleSyncBackendFactory(Platform& platform);

}  // namespace duovella
