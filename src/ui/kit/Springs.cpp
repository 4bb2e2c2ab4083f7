/*
 * Both curve and duration go through fitted, so an animation asking for the two shares one cached
 * SpringCurve.
 */
#include "ui/kit/Springs.h"

namespace duovella {

Springs::Springs(QObject* parent) : QObject(parent) {}

Springs::~Springs() = default;

const SpringCurve& Springs::fitted(double response, double dampingFraction) {
  // A new pair gets a null entry here, filled just below; the curve itself lives on the heap, so
  // the returned reference survives a rehash.
  auto& entry = curves_[qMakePair(response, dampingFraction)];
  if (!entry) entry = std::make_shared<const SpringCurve>(SpringMotion(response, dampingFraction));
  return *entry;
}

QVariantList Springs::curve(double response, double dampingFraction) {
  return fitted(response, dampingFraction).bezierCurve();
}

int Springs::duration(double response, double dampingFraction) {
  return fitted(response, dampingFraction).durationMs();
}

QVariantList Springs::easeOut() { return {0.0, 0.0, 0.58, 1.0, 1.0, 1.0}; }

QVariantList Springs::easeInOut() { return {0.42, 0.0, 0.58, 1.0, 1.0, 1.0}; }

}  // namespace duovella
