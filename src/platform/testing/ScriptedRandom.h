#pragma once
// Randomness for tests: plays back scripted draws (each taken modulo the bound), then falls back to
// a fixed-seed generator; UUIDs come from a script or a counter.

#include <QList>
#include <QRandomGenerator>

#include "platform/RandomSource.h"

namespace duovella {

class ScriptedRandom : public RandomSource {
 public:
  quint32 uniform(quint32 bound) override;
  QUuid uuid() override;

  QList<quint32> draws;
  QList<QUuid> uuids;

 private:
  QRandomGenerator fallback_{20260501u};
  quint32 uuidCounter_ = 0;
};

}  // namespace duovella
