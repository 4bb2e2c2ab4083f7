// Every QML file of the module compiles, and every one that stands alone is created, without a
// single warning; a broken screen fails here rather than in front of a user.

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QQmlComponent>
#include <QQuickItem>

#include "screen_support/ScreenPhone.h"

namespace duovella {
namespace {

QStringList moduleFiles() {
  QStringList files;
  QDirIterator it(QStringLiteral(":/qt/qml/Duovella"), {QStringLiteral("*.qml")}, QDir::Files,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) files << it.next();
  files.sort();
  return files;
}

TEST(QmlModuleTest, EveryFileCompilesAndStandsUpWithoutWarnings) {
  testing::WarningCollector warnings;
  testing::ScreenPhone phone;
  ASSERT_TRUE(phone.load(QStringLiteral("import QtQuick\nItem {}")));
  const QStringList files = moduleFiles();
  ASSERT_GE(files.size(), 8);
  for (const QString& file : files) {
    QQmlComponent component(&phone.engine(), QUrl(QStringLiteral("qrc") + file));
    ASSERT_TRUE(component.isReady()) << file.toStdString() << ": " << component.errorString().toStdString();
    // Windows and screens that need their inputs are covered by their own tests.
    if (file.endsWith(QLatin1String("/AppWindow.qml"))) continue;
    std::unique_ptr<QObject> object(component.createWithInitialProperties({}, phone.engine().rootContext()));
    if (!object) {
      // Needs its required properties: the screens that use it create it.
      QStringList rest;
      for (const QString& warning : warnings.take()) {
        if (!warning.contains(QLatin1String("Required property"))) rest << warning;
      }
      EXPECT_TRUE(rest.isEmpty()) << file.toStdString() << ": " << rest.join(QLatin1Char('\n')).toStdString();
      continue;
    }
    if (auto* item = qobject_cast<QQuickItem*>(object.get())) item->setParentItem(phone.root());
    phone.advance(0.5);
    object.reset();
    phone.settle();
  }
  const QStringList seen = warnings.take();
  EXPECT_TRUE(seen.isEmpty()) << seen.join(QLatin1Char('\n')).toStdString();
}

}  // namespace
}  // namespace duovella
