#pragma once
// Strict readers and writers for the record JSON coding: required keys must be present and well
// typed, optional keys may be missing or null, and non-finite doubles cannot be written.

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <cmath>
#include <optional>

#include "platform/Instant.h"

namespace duovella::json {

// Outcome of reading one field: `ok` is false when the record must fail as a whole.
template <typename T>
struct Field {
  bool ok = false;
  T value{};
};

inline std::optional<QString> asString(const QJsonValue& v) {
  if (!v.isString()) return std::nullopt;
  return v.toString();
}

inline std::optional<bool> asBool(const QJsonValue& v) {
  if (!v.isBool()) return std::nullopt;
  return v.toBool();
}

inline std::optional<double> asDouble(const QJsonValue& v) {
  if (!v.isDouble()) return std::nullopt;
  const double d = v.toDouble();
  if (!std::isfinite(d)) return std::nullopt;
  return d;
}

// A JSON integer: a number that is whole and fits a 64-bit integer.
inline std::optional<qint64> asInteger(const QJsonValue& v) {
  if (!v.isDouble()) return std::nullopt;
  const qint64 a = v.toInteger(0);
  const qint64 b = v.toInteger(1);
  if (a != b) return std::nullopt;
  return a;
}

inline std::optional<Instant> asInstant(const QJsonValue& v) {
  const auto d = asDouble(v);
  if (!d) return std::nullopt;
  return Instant::fromReferenceSeconds(*d);
}

// Reads a required key; fails when it is missing, null or of another type.
template <typename T, typename Reader>
bool required(const QJsonObject& o, const char* key, T& out, Reader read) {
  const auto it = o.constFind(QLatin1String(key));
  if (it == o.constEnd()) return false;
  auto v = read(*it);
  if (!v) return false;
  out = std::move(*v);
  return true;
}

// Reads an optional key; missing or null gives absent, another type fails.
template <typename T, typename Reader>
bool optional(const QJsonObject& o, const char* key, std::optional<T>& out, Reader read) {
  const auto it = o.constFind(QLatin1String(key));
  if (it == o.constEnd() || it->isNull() || it->isUndefined()) {
    out.reset();
    return true;
  }
  auto v = read(*it);
  if (!v) return false;
  out = std::move(*v);
  return true;
}

inline bool finite(double d) { return std::isfinite(d); }

}  // namespace duovella::json
