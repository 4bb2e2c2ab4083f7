#pragma once
// The four mood bands of the stress score that the mascot's face is drawn from.

#include <QHashFunctions>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace duovella {

class StressMood {
 public:
  enum class Value { relaxed, calm, busy, needsHug };
  static const StressMood relaxed;
  static const StressMood calm;
  static const StressMood busy;
  static const StressMood needsHug;

  constexpr StressMood(Value value) : value_(value) {}
  constexpr Value value() const { return value_; }

  // Up to 32 relaxed, 33 to 55 calm, 56 to 75 busy, 76 and above needs a hug.
  static StressMood from(qint64 score);
  static QList<StressMood> allCases();
  QString rawValue() const;
  static std::optional<StressMood> fromRawValue(const QString& raw);

  QJsonValue toJson() const { return rawValue(); }
  static std::optional<StressMood> fromJson(const QJsonValue& value);

  constexpr bool operator==(const StressMood&) const = default;

 private:
  Value value_;
};

inline constexpr StressMood StressMood::relaxed{StressMood::Value::relaxed};
inline constexpr StressMood StressMood::calm{StressMood::Value::calm};
inline constexpr StressMood StressMood::busy{StressMood::Value::busy};
inline constexpr StressMood StressMood::needsHug{StressMood::Value::needsHug};

inline size_t qHash(StressMood mood, size_t seed = 0) { return ::qHash(int(mood.value()), seed); }

}  // namespace duovella

template <>
struct std::hash<duovella::StressMood> {
  size_t operator()(duovella::StressMood mood) const noexcept { return std::hash<int>()(int(mood.value())); }
};
