#pragma once
// Accessibility and appearance settings of the device that the screens follow: reduce motion and
// the system's own light/dark scheme. The Linux platform fills them from the desktop portal (and
// reduce motion from the environment where it is set); tests switch them directly.

#include <QObject>
#include <optional>

namespace duovella {

class Accessibility : public QObject {
  Q_OBJECT
  Q_PROPERTY(bool reduceMotion READ reduceMotion NOTIFY reduceMotionChanged)
  Q_PROPERTY(bool systemPrefersDark READ systemPrefersDark NOTIFY systemColorSchemeChanged)

 public:
  explicit Accessibility(bool reduceMotion = false, bool systemPrefersDark = false, QObject* parent = nullptr);

  // DUOVELLA_REDUCE_MOTION when set and not empty: "1", "true", "yes" or "on" reduce motion, any
  // other value keeps motion on; either way it overrides the desktop's own setting.
  static std::optional<bool> reduceMotionOverride();
  // The override, else motion on.
  static bool reduceMotionFromEnvironment();

  bool reduceMotion() const { return reduceMotion_; }
  bool systemPrefersDark() const { return systemPrefersDark_; }

  void setReduceMotion(bool value);
  void setSystemPrefersDark(bool value);

 Q_SIGNALS:
  void reduceMotionChanged();
  void systemColorSchemeChanged();

 private:
  bool reduceMotion_;
  bool systemPrefersDark_;
};

}  // namespace duovella
