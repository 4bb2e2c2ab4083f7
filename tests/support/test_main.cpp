// Test entry: a Qt event loop for coroutine tests, test-mode standard paths and a fixed time zone.

#include <QCoreApplication>
#include <QStandardPaths>
#include <gmock/gmock.h>

int main(int argc, char** argv) {
  // Tests that depend on local time assume Asia/Shanghai unless they set their own zone.
  qputenv("TZ", qgetenv("DUOVELLA_TEST_TZ").isEmpty() ? QByteArray("Asia/Shanghai") : qgetenv("DUOVELLA_TEST_TZ"));
  QCoreApplication app(argc, argv);
  QCoreApplication::setOrganizationName(QStringLiteral("duovella-tests"));
  QCoreApplication::setApplicationName(QStringLiteral("duovella-tests"));
  QStandardPaths::setTestModeEnabled(true);
  ::testing::InitGoogleMock(&argc, argv);
  return RUN_ALL_TESTS();
}
