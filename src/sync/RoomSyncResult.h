#pragma once
// What one room read yields: the backend's copy of the own row and the partner's row, if any.

#include <optional>

#include "model/VitalSnapshot.h"

namespace duovella {

struct RoomSyncResult {
  std::optional<VitalSnapshot> myConfirmedSnapshot;
  std::optional<VitalSnapshot> partnerSnapshot;

  bool operator==(const RoomSyncResult&) const = default;
};

}  // namespace duovella
