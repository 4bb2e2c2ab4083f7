/*
 * Chooses the user-facing text by kind: a wrapped CoupleSyncError supplies its own, the other
 * kinds have fixed sentences.
 */
#include "sync/SyncFailure.h"

namespace duovella {

QString SyncFailure::localizedDescription() const {
  switch (kind_) {
    case Kind::coupleSync:
      return error_->errorDescription();
    case Kind::decoding:
      return QStringLiteral("未能读取数据，因为它的格式不正确。");
    case Kind::serialization:
      break;
  }
  return QStringLiteral("未能写入数据，因为它的格式不正确。");
}

}  // namespace duovella
