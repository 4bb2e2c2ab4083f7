#pragma once
// Which metric the detail sheet explains: stress, sleep or activity, with its sheet title and the
// sheet height it opens with.

#include <QString>
#include <optional>

namespace duovella {

class BentoMetricKind {
 public:
  enum class Value { stress, sleep, activity };
  static const BentoMetricKind stress;
  static const BentoMetricKind sleep;
  static const BentoMetricKind activity;

  constexpr BentoMetricKind(Value value) : value_(value) {}
  constexpr Value value() const { return value_; }

  QString rawValue() const;
  // Exactly "stress", "sleep" or "activity"; absent for any other text.
  static std::optional<BentoMetricKind> fromRawValue(const QString& raw);

  QString navigationTitle() const;
  double initialSheetHeight() const;

  constexpr bool operator==(const BentoMetricKind&) const = default;

 private:
  Value value_;
};

inline constexpr BentoMetricKind BentoMetricKind::stress{BentoMetricKind::Value::stress};
inline constexpr BentoMetricKind BentoMetricKind::sleep{BentoMetricKind::Value::sleep};
inline constexpr BentoMetricKind BentoMetricKind::activity{BentoMetricKind::Value::activity};

}  // namespace duovella
