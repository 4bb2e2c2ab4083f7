#pragma once
// Accessibility and appearance settings of the device that the screens follow: reduce motion and
// the system's own light/dark scheme. The Linux platform fills it from the environment and the
// desktop portal; tests switch it directly.

#include <QObject>

namespace duovella {

class Accessibility : public QObject {
  Q_OBJECT
  Q_PROPERTY(bool reduceMotion READ reduceMotion NOTIFY reduceMotionChanged)
  Q_PROPERTY(bool systemPrefersDark READ systemPrefersDark NOTIFY systemColorSchemeChanged)

 public:
  explicit Accessibility(bool reduceMotion = false, bool systemPrefersDark = false, QObject* parent = nullptr);

  // DUOVELLA_REDUCE_MOTION=1 turns it on; the desktop offers no such setting to Qt 6.4.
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
