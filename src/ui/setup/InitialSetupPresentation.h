#pragma once
// The first-run setup's rules as QML reads them: the step indicator, the nickname shown and saved,
// the main button's title, the style grid's order and its cells' colours.

#include <QtQml/qqmlregistration.h>

#include <QColor>
#include <QObject>
#include <QString>
#include <QStringList>

namespace duovella {

class InitialSetupPresentation : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  // The six style raw values in the grid's order.
  Q_PROPERTY(QStringList styles READ styles CONSTANT)

 public:
  using QObject::QObject;

  static inline const QString kDefaultNickname = QStringLiteral("我");

  QStringList styles() const;

  // The capsule of step `index` while the screen shows `step`.
  Q_INVOKABLE double indicatorWidth(int index, int step) const;
  Q_INVOKABLE QColor indicatorColor(int index, int step, const QColor& accent, const QColor& inkMuted) const;

  // What the nickname field starts with: the stored name, but empty for the name saved when none was typed.
  Q_INVOKABLE QString prefillNickname(const QString& storedNickname) const;
  // What is saved for the typed nickname: trimmed of white space and line breaks, "我" when empty.
  Q_INVOKABLE QString nicknameToSave(const QString& typed) const;

  Q_INVOKABLE QString mainButtonTitle(int step) const;
  Q_INVOKABLE QString permissionChipText(bool done) const;

  Q_INVOKABLE QColor styleCellFill(const QString& style, bool selected, const QColor& inputFieldFill) const;
  Q_INVOKABLE QColor styleCellOutline(const QString& style, bool selected) const;
};

}  // namespace duovella
