#pragma once
// Readable test failure output for the sync layer's value types.

#include <ostream>

#include "sync/CoupleSyncError.h"
#include "sync/SyncFailure.h"

namespace duovella {

inline void PrintTo(const CoupleSyncError& error, std::ostream* out) {
  *out << "CoupleSyncError(" << int(error.kind()) << ", \"" << error.errorDescription().toStdString() << "\")";
}

inline void PrintTo(const SyncFailure& failure, std::ostream* out) {
  *out << "SyncFailure(" << int(failure.kind()) << ", \"" << failure.localizedDescription().toStdString() << "\")";
}

}  // namespace duovella
