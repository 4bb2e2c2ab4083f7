/*
 * Builds the two room-bearing pairing states, setting the kind together with the data that belongs
 * to it.
 */
#include "viewmodel/PartnerCloudState.h"

namespace duovella {

PartnerCloudState PartnerCloudState::waitingForPartner(const QString& roomCode) {
  PartnerCloudState state;
  state.kind_ = Kind::waitingForPartner;
  state.roomCode_ = roomCode;
  // The partner snapshot stays at its default here.
  return state;
}

PartnerCloudState PartnerCloudState::connected(const QString& roomCode, const VitalSnapshot& partner) {
  PartnerCloudState state;
  state.kind_ = Kind::connected;
  state.roomCode_ = roomCode;
  state.partner_ = partner;
  return state;
}

}  // namespace duovella
