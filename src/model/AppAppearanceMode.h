/*
 * Wraps a three-way enum in a small value class, so that the choice brings its own text
 * conversion, equality and hashing. Both hash functions work on the enum's number, which keeps
 * them in step with operator==: equal modes hash alike in Qt and in standard containers.
 */
#pragma once
// The light/dark choice of the settings; its raw values are the Chinese display texts it stores.

#include <QHashFunctions>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace duovella {

class AppAppearanceMode {
 public:
  enum class Value { system, light, dark };
  static const AppAppearanceMode system;
  static const AppAppearanceMode light;
  static const AppAppearanceMode dark;

  static inline const QString kPreferenceKey = QStringLiteral("duovella.appearance_mode");

  // Left implicit, so a bare Value can be passed or compared where a mode is expected.
  constexpr AppAppearanceMode(Value value) : value_(value) {}
  constexpr Value value() const { return value_; }

  static QList<AppAppearanceMode> allCases();
  QString rawValue() const;
  QString id() const { return rawValue(); }
  static std::optional<AppAppearanceMode> fromRawValue(const QString& raw);
  // A missing, old or foreign stored text follows the device.
  static AppAppearanceMode fromStoredValue(const std::optional<QString>& stored);

  constexpr bool operator==(const AppAppearanceMode&) const = default;

 private:
  Value value_;
};

// Defined after the class because the type is still incomplete inside its own body.
inline constexpr AppAppearanceMode AppAppearanceMode::system{AppAppearanceMode::Value::system};
inline constexpr AppAppearanceMode AppAppearanceMode::light{AppAppearanceMode::Value::light};
inline constexpr AppAppearanceMode AppAppearanceMode::dark{AppAppearanceMode::Value::dark};

inline size_t qHash(AppAppearanceMode mode, size_t seed = 0) { return ::qHash(int(mode.value()), seed); }

}  // namespace duovella

template <>
struct std::hash<duovella::AppAppearanceMode> {
  size_t operator()(duovella::AppAppearanceMode mode) const noexcept { return std::hash<int>()(int(mode.value())); }
};
