#include "platform/SystemRandom.h"

#include <QRandomGenerator>

namespace duovella {

quint32 SystemRandom::uniform(quint32 bound) {
  if (bound <= 1) return 0;
  // Rejection sampling: drop the top remainder of the 32-bit range so every value is equally likely.
  const quint32 limit = quint32((quint64(1) << 32) - ((quint64(1) << 32) % bound));
  for (;;) {
    const quint32 value = QRandomGenerator::system()->generate();
    if (limit == 0 || value < limit) return value % bound;
  }
}

QUuid SystemRandom::uuid() { return QUuid::createUuid(); }

}  // namespace duovella
