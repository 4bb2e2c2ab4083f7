#include "platform/testing/ScriptedRandom.h"

namespace duovella {

quint32 ScriptedRandom::uniform(quint32 bound) {
  if (bound <= 1) return 0;
  if (!draws.isEmpty()) return draws.takeFirst() % bound;
  return fallback_.bounded(bound);
}

QUuid ScriptedRandom::uuid() {
  if (!uuids.isEmpty()) return uuids.takeFirst();
  ++uuidCounter_;
  return QUuid(uuidCounter_, 0x1234, 0x4abc, 0x8d, 0xef, 0x01, 0x23, 0x45, 0x67, 0x89, 0xab);
}

}  // namespace duovella
