#pragma once
// The care gestures a partner can send, with their tagged note texts and pill colours.

#include <QHashFunctions>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

#include "model/DynamicColor.h"

namespace duovella {

class QuickCareAction {
 public:
  enum class Value { hug, water, charge, goodnight };
  static const QuickCareAction hug;
  static const QuickCareAction water;
  static const QuickCareAction charge;
  static const QuickCareAction goodnight;

  // A received note read back: the gesture it stands for and the text to show.
  struct ParsedNote;

  constexpr QuickCareAction(Value value) : value_(value) {}
  constexpr Value value() const { return value_; }

  // The dock and reply-button order.
  static QList<QuickCareAction> allCases();
  QString rawValue() const;
  QString id() const { return rawValue(); }
  static std::optional<QuickCareAction> fromRawValue(const QString& raw);

  // "[<raw value>]" followed by the plain note: what is sent.
  QString cloudNote() const;
  // The note without its tag: what is shown.
  QString plainNote() const;
  static QString pokeNote();

  // The note without a leading gesture tag; "[poke]" stays.
  static QString stripTag(const QString& note);
  static ParsedNote parseFromCloudNote(const std::optional<QString>& note);

  DynamicColor pillBackground() const;
  DynamicColor pillForeground() const;

  constexpr bool operator==(const QuickCareAction&) const = default;

 private:
  Value value_;
};

struct QuickCareAction::ParsedNote {
  QuickCareAction action;
  QString cleanText;
  bool operator==(const ParsedNote&) const = default;
};

inline constexpr QuickCareAction QuickCareAction::hug{QuickCareAction::Value::hug};
inline constexpr QuickCareAction QuickCareAction::water{QuickCareAction::Value::water};
inline constexpr QuickCareAction QuickCareAction::charge{QuickCareAction::Value::charge};
inline constexpr QuickCareAction QuickCareAction::goodnight{QuickCareAction::Value::goodnight};

inline size_t qHash(QuickCareAction action, size_t seed = 0) { return ::qHash(int(action.value()), seed); }

}  // namespace duovella

template <>
struct std::hash<duovella::QuickCareAction> {
  size_t operator()(duovella::QuickCareAction action) const noexcept { return std::hash<int>()(int(action.value())); }
};
