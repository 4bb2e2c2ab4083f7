#include "ui/kit/SpringCurve.h"

#include <QPointF>
#include <algorithm>
#include <cmath>

namespace duovella {

namespace {
// Samples of the motion for placing the joins.
constexpr int kSamples = 2000;
}  // namespace

SpringCurve::SpringCurve(const SpringMotion& motion)
    : motion_(motion), durationMs_(std::max(1, int(std::ceil(motion.settleTime() * 1000 - 1e-9)))) {
  fit();
}

double SpringCurve::exactProgress(double progress) const {
  return motion_.at(progress * durationMs_ / 1000.0, 0, 0, 1).value;
}

// Each segment runs linearly in x, so its y is the cubic through both ends with the oscillator's
// own slopes there (a Hermite cubic): exact at the joins, and Qt finds y for any x directly. Such a
// cubic strays from the motion by about its length⁴ times the motion's fourth derivative, so the
// joins are placed where the fourth root of that derivative has added up to equal shares.
void SpringCurve::fit() {
  const double seconds = durationMs_ / 1000.0;
  const double k = motion_.stiffness();
  const double c = motion_.damping();
  const auto state = [&](double p) { return motion_.at(p * seconds, 0, 0, 1); };
  std::vector<double> share(kSamples + 1);
  for (int i = 0; i <= kSamples; ++i) {
    const SpringMotion::State s = state(double(i) / kSamples);
    // x'' = −k x − c x' and its derivatives, with x the distance from the target.
    const double x = s.value - 1;
    const double a2 = -k * x - c * s.velocity;
    const double a3 = -k * s.velocity - c * a2;
    const double a4 = -k * a2 - c * a3;
    share[i] = std::pow(std::abs(a4), 0.25) + 1e-9;
  }
  std::vector<double> total(kSamples + 1, 0);
  for (int i = 1; i <= kSamples; ++i) total[i] = total[i - 1] + (share[i - 1] + share[i]) / 2;
  std::vector<double> joins{0};
  int i = 0;
  for (int j = 1; j < kSegments; ++j) {
    const double wanted = total.back() * j / kSegments;
    while (total[i + 1] < wanted) ++i;
    joins.push_back((i + (wanted - total[i]) / (total[i + 1] - total[i])) / kSamples);
  }
  joins.push_back(1);
  for (size_t j = 0; j + 1 < joins.size(); ++j) {
    const double from = joins[j];
    const double to = joins[j + 1];
    const double h = to - from;
    const SpringMotion::State a = state(from);
    const SpringMotion::State b = state(to);
    segments_.push_back({from + h / 3, a.value + h * seconds * a.velocity / 3, to - h / 3,
                         b.value - h * seconds * b.velocity / 3, to, b.value});
  }
  // The settled spring lands on its target.
  segments_.back().y = 1;
}

QVariantList SpringCurve::bezierCurve() const {
  QVariantList list;
  list.reserve(int(segments_.size()) * 6);
  for (const Segment& s : segments_) list << s.c1x << s.c1y << s.c2x << s.c2y << s.x << s.y;
  return list;
}

}  // namespace duovella
