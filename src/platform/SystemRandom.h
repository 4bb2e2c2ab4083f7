#pragma once
// Randomness from the operating system's secure generator.

#include "platform/RandomSource.h"

namespace duovella {

class SystemRandom : public RandomSource {
 public:
  quint32 uniform(quint32 bound) override;
  QUuid uuid() override;
};

}  // namespace duovella
