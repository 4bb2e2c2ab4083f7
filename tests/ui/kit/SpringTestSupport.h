#pragma once
// What the spring tests share: the screens' springs, and the damped oscillator integrated step by step.

#include "ui/kit/SpringMotion.h"

namespace duovella::testing {

// A spring as the screens give it: response in seconds and damping ratio.
struct ScreenSpring {
  double response;
  double damping;
};

// The screens' springs: focus, setup steps, screen switch, press, the squish in and out of a poke
// and of a catch.
inline constexpr ScreenSpring kScreenSprings[] = {{0.22, 0.85}, {0.24, 0.85}, {0.28, 0.85}, {0.18, 0.85},
                                                  {0.15, 0.42}, {0.34, 0.45}, {0.16, 0.46}, {0.32, 0.5}};

// One classical Runge–Kutta step of length h of x'' = −k (x − target) − c x'.
inline SpringMotion::State oscillatorStep(SpringMotion::State s, double k, double c, double target, double h) {
  const auto acc = [&](double px, double pv) { return -k * (px - target) - c * pv; };
  const double x = s.value, v = s.velocity;
  const double k1x = v, k1v = acc(x, v);
  const double k2x = v + h / 2 * k1v, k2v = acc(x + h / 2 * k1x, v + h / 2 * k1v);
  const double k3x = v + h / 2 * k2v, k3v = acc(x + h / 2 * k2x, v + h / 2 * k2v);
  const double k4x = v + h * k3v, k4v = acc(x + h * k3x, v + h * k3v);
  return {x + h / 6 * (k1x + 2 * k2x + 2 * k3x + k4x), v + h / 6 * (k1v + 2 * k2v + 2 * k3v + k4v)};
}

}  // namespace duovella::testing
