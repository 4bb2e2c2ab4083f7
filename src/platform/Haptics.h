#pragma once
// Haptic feedback of the phone: impact taps and notification patterns.

namespace duovella {

class Haptics {
 public:
  enum class ImpactStyle { light, medium, heavy, soft, rigid };
  enum class NotificationKind { success, warning, error };

  // The intensity the platform's impact generator uses when none is given.
  static constexpr double kDefaultIntensity = 1.0;

  virtual ~Haptics() = default;

  // `intensity` runs from 0 to 1.
  virtual void impact(ImpactStyle style, double intensity = kDefaultIntensity) = 0;
  virtual void notification(NotificationKind kind) = 0;
};

}  // namespace duovella
