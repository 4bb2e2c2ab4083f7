#pragma once
// What the setup and pairing screens need beyond the view model's properties: the profile store's
// values and the pasteboard.

#include <QtQml/qqmlregistration.h>

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>

#include "ui/setup/InitialSetupPrefill.h"

class QQmlEngine;
class QJSEngine;

namespace duovella {

class UiContext;

class OnboardingBridge : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  // The health permission row's tint.
  Q_PROPERTY(QColor healthTint READ healthTint CONSTANT)

 public:
  explicit OnboardingBridge(UiContext& ui, QObject* parent = nullptr);
  static OnboardingBridge* create(QQmlEngine* engine, QJSEngine*);

  QColor healthTint() const;

  // Puts `text` on the general pasteboard.
  Q_INVOKABLE void copyToPasteboard(const QString& text) const;
  // The view model arrives as the screens hold it (a `var`); anything else reads as no profile.
  // Whether copying `code` should also register the phone in that room.
  Q_INVOKABLE bool bindsAfterCopy(QObject* viewModel, const QString& code) const;
  Q_INVOKABLE duovella::InitialSetupPrefill setupPrefill(QObject* viewModel) const;
  Q_INVOKABLE bool preferLiveHealthKit(QObject* viewModel) const;

 private:
  QPointer<UiContext> ui_;
};

}  // namespace duovella
