#pragma once
// The room backend as the app uses it: sync the own row, send a care note, delete the own row.
// Arguments are taken by value, so a caller's strings may go away while a call runs.

#include <QString>
#include <qcoro/qcorotask.h>

#include "model/VitalSnapshot.h"
#include "sync/Result.h"
#include "sync/RoomSyncResult.h"

namespace duovella {

class CoupleSyncBackend {
 public:
  virtual ~CoupleSyncBackend() = default;

  virtual QCoro::Task<Result<RoomSyncResult>> syncMember(QString roomCode, QString deviceId,
                                                         VitalSnapshot snapshot) = 0;
  virtual QCoro::Task<Result<RoomSyncResult>> sendHug(QString roomCode, QString deviceId, QString note) = 0;
  virtual QCoro::Task<Result<void>> deleteMyCloudData(QString roomCode, QString deviceId) = 0;
};

}  // namespace duovella
