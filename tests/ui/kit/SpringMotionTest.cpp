// The spring helper against the damped oscillator: the closed form against a step-by-step
// integration of the same equation, and the overshoot and settling of the screens' springs.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "ui/kit/SpringMotion.h"
#include "ui/kit/SpringTestSupport.h"

namespace duovella {
namespace {

using testing::kScreenSprings;
using testing::ScreenSpring;

// x'' = −k (x − target) − c x', integrated with classical Runge–Kutta in small steps.
SpringMotion::State integrate(double k, double c, double time, double x, double v, double target) {
  constexpr int steps = 20000;
  const double h = time / steps;
  SpringMotion::State state{x, v};
  for (int i = 0; i < steps; ++i) state = testing::oscillatorStep(state, k, c, target, h);
  return state;
}

TEST(SpringMotionTest, ClosedFormFollowsTheOscillatorEquation) {
  // Under-, critically and over-damped, from rest and from a moving start.
  struct Case {
    double response, damping, from, velocity, target;
  };
  const Case cases[] = {{0.22, 0.85, 0, 0, 1},    {0.15, 0.42, 1, 0, 0.91}, {0.5, 0.7, 0.97, -0.46, 1.045},
                        {0.5, 1.0, -5.8, -34, 0}, {0.4, 1.6, 10, 20, -3},   {0.32, 0.5, 2, 8, 2}};
  for (const Case& c : cases) {
    const SpringMotion spring(c.response, c.damping);
    const double k = std::pow(2 * std::numbers::pi / c.response, 2);
    const double damping = 4 * std::numbers::pi * c.damping / c.response;
    EXPECT_NEAR(spring.stiffness(), k, 1e-9 * k);
    EXPECT_NEAR(spring.damping(), damping, 1e-9 * damping);
    for (double t : {0.0, 0.03, 0.09, 0.2, 0.45, 1.0}) {
      const SpringMotion::State expected = integrate(k, damping, t, c.from, c.velocity, c.target);
      const SpringMotion::State got = spring.at(t, c.from, c.velocity, c.target);
      const double scale = std::abs(c.from - c.target) + std::abs(c.velocity) * c.response + 1;
      EXPECT_NEAR(got.value, expected.value, 1e-7 * scale) << c.response << "/" << c.damping << " at " << t;
      EXPECT_NEAR(got.velocity, expected.velocity, 1e-5 * scale) << c.response << "/" << c.damping << " at " << t;
    }
  }
}

TEST(SpringMotionTest, ScreenSpringsOvershootAndSettleAsTheOscillatorDoes) {
  for (const ScreenSpring& p : kScreenSprings) {
    SCOPED_TRACE(::testing::Message() << p.response << "/" << p.damping);
    const SpringMotion spring(p.response, p.damping);
    const double settle = spring.settleTime();
    double peak = 0;
    double lastOutside = 0;
    for (double t = 0; t < 3; t += 1e-5) {
      const double value = spring.at(t, 0, 0, 1).value;
      peak = std::max(peak, value);
      if (std::abs(value - 1) > SpringMotion::kSettleFraction) lastOutside = t;
    }
    // The closed form's own peak, exp(−π ζ / √(1 − ζ²)).
    EXPECT_NEAR(peak - 1, spring.peakOvershoot(), 1e-6);
    EXPECT_NEAR(spring.peakOvershoot(), std::exp(-std::numbers::pi * p.damping / std::sqrt(1 - p.damping * p.damping)),
                1e-12);
    // Settled from the stated time on, and not before.
    EXPECT_NEAR(settle, lastOutside, 2e-5);
    if (p.damping > 0.8) {
      // Barely past the target, settled in well under two responses.
      EXPECT_LT(spring.peakOvershoot(), 0.007);
      EXPECT_LT(settle, 1.5 * p.response);
    } else {
      // The squish visibly bounces back past its target.
      EXPECT_GT(spring.peakOvershoot(), 0.15);
      EXPECT_GT(settle, 2 * p.response);
    }
  }
}

TEST(SpringMotionTest, BounceNamesTheDampingFraction) {
  EXPECT_DOUBLE_EQ(SpringMotion::withBounce(0.5, 0.3).dampingFraction(), 0.7);
  EXPECT_DOUBLE_EQ(SpringMotion::withBounce(0.5, 0.15).dampingFraction(), 0.85);
  // Bounce 0 is critically damped: it reaches the target without passing it.
  const SpringMotion still = SpringMotion::withBounce(0.5, 0);
  EXPECT_DOUBLE_EQ(still.dampingFraction(), 1);
  EXPECT_EQ(still.peakOvershoot(), 0);
  for (double t = 0; t < 2; t += 1e-3) EXPECT_LE(still.at(t, 0, 0, 1).value, 1.0);
}

TEST(SpringMotionTest, SettleTimeOfAMovingStartCountsEverySwing) {
  // Thrown past the target: it comes back and swings again before it rests.
  const SpringMotion spring(0.5, 0.7);
  const double settle = spring.settleTime(-1.5, 14, 0.01);
  for (double t = settle; t < settle + 2; t += 1e-3) EXPECT_LE(std::abs(spring.at(t, -1.5, 14, 0).value), 0.01 + 1e-12);
  EXPECT_GT(std::abs(spring.at(settle - 1e-3, -1.5, 14, 0).value), 0.01);
  // Already within the tolerance and at rest: settled at once.
  EXPECT_EQ(spring.settleTime(0.001, 0, 0.01), 0);
}

}  // namespace
}  // namespace duovella
