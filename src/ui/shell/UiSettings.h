#pragma once
// The two preferences the screens bind to and observe: the appearance choice and the first-run
// setup flag. Writing through this object stores the value at once and tells every observer.

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QString>

namespace duovella {

class Preferences;

class UiSettings : public QObject {
  Q_OBJECT
  QML_ANONYMOUS
  Q_PROPERTY(QString appearanceRaw READ appearanceRaw WRITE setAppearanceRaw NOTIFY appearanceRawChanged FINAL)
  Q_PROPERTY(bool hasCompletedInitialSetup READ hasCompletedInitialSetup WRITE setHasCompletedInitialSetup NOTIFY
                 hasCompletedInitialSetupChanged FINAL)

 public:
  static inline const QString kSetupKey = QStringLiteral("duovella.has_completed_initial_setup");

  explicit UiSettings(Preferences& preferences, QObject* parent = nullptr);

  // The stored text, "跟随系统" when none is stored.
  QString appearanceRaw() const;
  void setAppearanceRaw(const QString& raw);
  bool hasCompletedInitialSetup() const;
  void setHasCompletedInitialSetup(bool value);

 Q_SIGNALS:
  void appearanceRawChanged();
  void hasCompletedInitialSetupChanged();

 private:
  Preferences& preferences_;
};

}  // namespace duovella
