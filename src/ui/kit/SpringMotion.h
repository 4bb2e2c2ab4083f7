#pragma once
// The damped oscillator behind a spring animation, in closed form: mass 1, stiffness
// (2π / response)², damping 4π · dampingFraction / response. A spring keyframe names the same
// spring by its bounce: dampingFraction = 1 − bounce.

namespace duovella {

class SpringMotion {
 public:
  struct State {
    double value = 0;
    double velocity = 0;
  };

  // A settled move ends within this fraction of its distance from the target.
  static constexpr double kSettleFraction = 0.001;

  SpringMotion(double response, double dampingFraction);
  // Bounce 0 is critically damped; towards 1 it swings longer.
  static SpringMotion withBounce(double response, double bounce);

  double response() const { return response_; }
  double dampingFraction() const { return dampingFraction_; }
  double stiffness() const { return omega_ * omega_; }
  double damping() const { return 2 * dampingFraction_ * omega_; }

  // Value and velocity `time` seconds after leaving `from` at `velocity` towards `target`.
  State at(double time, double from, double velocity, double target) const;
  // The largest swing past the target of a move from rest, as a fraction of the distance.
  double peakOvershoot() const;
  // The time from which a move from rest stays within `fraction` of its distance of the target.
  double settleTime(double fraction = kSettleFraction) const;
  // The same for a move that starts `offset` from the target at `velocity`: from then on the
  // value stays within `tolerance` of the target.
  double settleTime(double offset, double velocity, double tolerance) const;

 private:
  // Offset from the target and its velocity, `time` after starting at `offset` with `velocity`.
  State free(double time, double offset, double velocity) const;
  // A bound of |offset| that never grows after `time`'s first passage (used to stop searching).
  double envelope(double time, double offset, double velocity) const;

  double response_;
  double dampingFraction_;
  double omega_;
};

}  // namespace duovella
