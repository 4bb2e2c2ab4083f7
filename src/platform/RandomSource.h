#pragma once
// Randomness of the app: unbiased integers and random UUIDs.

#include <QUuid>

namespace duovella {

class RandomSource {
 public:
  virtual ~RandomSource() = default;
  // A uniformly drawn integer in [0, bound); bound must be at least 1.
  virtual quint32 uniform(quint32 bound) = 0;
  virtual QUuid uuid() = 0;
};

}  // namespace duovella
