#pragma once
// Haptics of the desktop build: a desktop has no haptic engine, so every request does nothing.

#include "platform/Haptics.h"

namespace duovella {

class NullHaptics : public Haptics {
 public:
  void impact(ImpactStyle style, double intensity = kDefaultIntensity) override;
  void notification(NotificationKind kind) override;
};

}  // namespace duovella
