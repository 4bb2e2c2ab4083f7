#include "ui/kit/SpringMotion.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace duovella {

namespace {
// Within this of 1 the damping counts as critical, where the other two forms lose precision.
constexpr double kCriticalBand = 1e-6;
// No spring of the screens swings for anywhere near this long.
constexpr double kLongestSettle = 60;
}  // namespace

SpringMotion::SpringMotion(double response, double dampingFraction)
    // A zero response or damping would never move or never stop.
    : response_(std::max(response, 1e-3)),
      dampingFraction_(std::max(dampingFraction, 1e-2)),
      omega_(2 * std::numbers::pi / response_) {}

SpringMotion SpringMotion::withBounce(double response, double bounce) {
  return SpringMotion(response, 1 - std::clamp(bounce, 0.0, 1.0));
}

SpringMotion::State SpringMotion::free(double t, double x0, double v0) const {
  const double z = dampingFraction_;
  const double w = omega_;
  if (std::abs(z - 1) < kCriticalBand) {
    const double e = std::exp(-w * t);
    const double b = v0 + w * x0;
    return {e * (x0 + b * t), e * (b - w * (x0 + b * t))};
  }
  if (z < 1) {
    const double sigma = z * w;
    const double wd = w * std::sqrt(1 - z * z);
    const double e = std::exp(-sigma * t);
    const double b = (v0 + sigma * x0) / wd;
    const double c = std::cos(wd * t);
    const double s = std::sin(wd * t);
    const double x = e * (x0 * c + b * s);
    return {x, -sigma * x + e * wd * (b * c - x0 * s)};
  }
  const double root = w * std::sqrt(z * z - 1);
  const double r1 = -z * w + root;  // the slow one
  const double r2 = -z * w - root;
  const double c1 = (v0 - r2 * x0) / (r1 - r2);
  const double c2 = x0 - c1;
  const double e1 = std::exp(r1 * t);
  const double e2 = std::exp(r2 * t);
  return {c1 * e1 + c2 * e2, c1 * r1 * e1 + c2 * r2 * e2};
}

double SpringMotion::envelope(double t, double x0, double v0) const {
  const double z = dampingFraction_;
  const double w = omega_;
  if (std::abs(z - 1) < kCriticalBand) return std::exp(-w * t) * (std::abs(x0) + std::abs(v0 + w * x0) * t);
  if (z < 1) {
    const double sigma = z * w;
    const double wd = w * std::sqrt(1 - z * z);
    return std::exp(-sigma * t) * std::hypot(x0, (v0 + sigma * x0) / wd);
  }
  const double root = w * std::sqrt(z * z - 1);
  const double r1 = -z * w + root;
  const double r2 = -z * w - root;
  const double c1 = (v0 - r2 * x0) / (r1 - r2);
  return std::abs(c1) * std::exp(r1 * t) + std::abs(x0 - c1) * std::exp(r2 * t);
}

SpringMotion::State SpringMotion::at(double time, double from, double velocity, double target) const {
  const State s = free(std::max(time, 0.0), from - target, velocity);
  return {target + s.value, s.velocity};
}

double SpringMotion::peakOvershoot() const {
  const double z = dampingFraction_;
  if (z >= 1) return 0;
  return std::exp(-std::numbers::pi * z / std::sqrt(1 - z * z));
}

double SpringMotion::settleTime(double fraction) const { return settleTime(1, 0, std::abs(fraction)); }

double SpringMotion::settleTime(double offset, double velocity, double tolerance) const {
  tolerance = std::max(tolerance, 1e-12);
  // Past `end` the envelope has stopped growing and lies within the tolerance, so the last moment
  // outside it lies before; walk back to it in steps finer than any swing, then bisect.
  double end = 1 / omega_;
  while (envelope(end, offset, velocity) > tolerance && end < kLongestSettle) end *= 2;
  constexpr double step = 5e-4;
  for (int i = int(std::ceil(end / step)); i >= 0; --i) {
    const double t = i * step;
    if (std::abs(free(t, offset, velocity).value) <= tolerance) continue;
    double outside = t;
    double inside = t + step;
    for (int k = 0; k < 40; ++k) {
      const double mid = (outside + inside) / 2;
      (std::abs(free(mid, offset, velocity).value) > tolerance ? outside : inside) = mid;
    }
    return inside;
  }
  return 0;
}

}  // namespace duovella
