#pragma once
// Why a backend call failed: a CoupleSyncError, an answer that did not decode, or parameters
// that could not be written as JSON.

#include <QString>
#include <optional>

#include "sync/CoupleSyncError.h"

namespace duovella {

class SyncFailure {
 public:
  enum class Kind { coupleSync, decoding, serialization };

  SyncFailure(CoupleSyncError error) : kind_(Kind::coupleSync), error_(std::move(error)) {}
  static SyncFailure decoding(QString detail = {}) { return SyncFailure(Kind::decoding, std::move(detail)); }
  static SyncFailure serialization(QString detail = {}) { return SyncFailure(Kind::serialization, std::move(detail)); }

  Kind kind() const { return kind_; }
  // Present only for Kind::coupleSync.
  const std::optional<CoupleSyncError>& coupleSyncError() const { return error_; }
  // What did not decode or encode, for diagnosis; never shown to the user.
  const QString& detail() const { return detail_; }
  QString localizedDescription() const;

  bool operator==(const SyncFailure& other) const { return kind_ == other.kind_ && error_ == other.error_; }

 private:
  SyncFailure(Kind kind, QString detail) : kind_(kind), detail_(std::move(detail)) {}
  Kind kind_;
  std::optional<CoupleSyncError> error_;
  QString detail_;
};

}  // namespace duovella
