/*
 * Installs the build once into a temporary folder and checks the result as a desktop would meet
 * it: the files in place, the program starting from elsewhere, a valid desktop entry and a
 * drawable icon. SetUpTestSuite does the install and keeps its exit code and output in static
 * members. SetUp then checks that code before each test, so a failed install reports its log
 * instead of a string of missing files.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QHash>
#include <QImageReader>

#include "app/AppProcess.h"

namespace duovella {
namespace {

using testing::AppProcess;
using testing::AppProfile;

// Runs a command to its end; returns its exit code, or -1 when it did not finish in time.
int run(const QString& program, const QStringList& arguments, QString* output = nullptr) {
  QProcess process;
  // Error output is merged in, so the text handed back also holds what the command complained
  // about.
  process.setProcessChannelMode(QProcess::MergedChannels);
  process.start(program, arguments);
  // Also false when the program could not be started, so a missing tool gives -1 like a timeout of
  // 60 seconds.
  if (!process.waitForFinished(60000)) {
    process.kill();
    process.waitForFinished();
    return -1;
  }
  if (output) *output = QString::fromUtf8(process.readAll());
  // After a crash the exit code means nothing, so that case is folded into -1.
  return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

// One install of this build into a temporary prefix, shared by the cases below.
class InstallTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    prefix_ = new QTemporaryDir;
    QString output;
    status_ = run(
        QStringLiteral(DUOVELLA_CMAKE),
        {QStringLiteral("--install"), QStringLiteral(DUOVELLA_BUILD_DIR), QStringLiteral("--prefix"), prefix_->path()},
        &output);
    log_ = new QString(output);
  }
  static void TearDownTestSuite() {
    // Deleting the QTemporaryDir removes the installed tree from disk, so it must wait until the
    // last test is done.
    delete prefix_;
    delete log_;
  }
  void SetUp() override { ASSERT_EQ(status_, 0) << log_->toStdString(); }

  static QString installed(const QString& path) { return prefix_->filePath(path); }

  static inline QTemporaryDir* prefix_ = nullptr;
  static inline QString* log_ = nullptr;
  // Starts as a failure, so SetUp passes only after an install that returned 0.
  static inline int status_ = -1;
};

TEST_F(InstallTest, InstallsTheAppItsEntryItsIconAndTheBackend) {
  for (const char* path :
       {"bin/duovella", "bin/duovella_room_gateway", "share/applications/com.ruvo.duovella.desktop",
        "share/icons/hicolor/scalable/apps/com.ruvo.duovella.svg", "share/duovella/supabase_setup.sql"}) {
    EXPECT_TRUE(QFileInfo::exists(installed(QString::fromLatin1(path)))) << path;
  }
  EXPECT_TRUE(QFileInfo(installed(QStringLiteral("bin/duovella"))).isExecutable());
  // Nothing of the build tree is needed: no QML module folder beside the program.
  EXPECT_FALSE(QFileInfo::exists(installed(QStringLiteral("bin/Duovella"))));
}

TEST_F(InstallTest, TheInstalledProgramStartsFromAnotherFolder) {
  AppProfile profile;
  QTemporaryDir elsewhere;
  // The working folder is neither the build tree nor the install prefix, so a file looked up by a
  // relative path would not be found.
  AppProcess app(installed(QStringLiteral("bin/duovella")), profile, {QStringLiteral("--quit-after-first-frame")},
                 elsewhere.path());
  ASSERT_TRUE(app.finished());
  EXPECT_TRUE(app.exitedCleanly()) << app.errors().toStdString();
  // Qt starts QML messages with the address of the file, which is qrc: for files built into the
  // program. Their absence means no such warning was printed.
  EXPECT_FALSE(app.errors().contains(QStringLiteral("qrc:"))) << app.errors().toStdString();
}

TEST_F(InstallTest, TheDesktopEntryIsValidAndNamesTheAppAndItsIcon) {
  const QString entry = installed(QStringLiteral("share/applications/com.ruvo.duovella.desktop"));
  QString output;
  EXPECT_EQ(run(QStringLiteral(DUOVELLA_DESKTOP_FILE_VALIDATE), {entry}, &output), 0) << output.toStdString();

  QFile file(entry);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  QHash<QString, QString> keys;
  for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n')) {
    const qsizetype equals = line.indexOf(u'=');
    // "Exec=duovella" has its sign at 4 and gives the key Exec with the value duovella. A group
    // header such as "[Desktop Entry]" gives -1 and is skipped, as is a line that starts with the
    // sign. A repeated key keeps its last value.
    if (equals > 0) keys.insert(line.left(equals), line.mid(equals + 1));
  }
  EXPECT_EQ(keys.value(QStringLiteral("Name")), QStringLiteral("Tevi"));
  EXPECT_EQ(keys.value(QStringLiteral("Exec")), QStringLiteral("duovella"));
  // The icon is found by the entry's own id in the hicolor theme.
  EXPECT_EQ(keys.value(QStringLiteral("Icon")), QStringLiteral("com.ruvo.duovella"));
  EXPECT_FALSE(keys.value(QStringLiteral("Categories")).isEmpty());
}

TEST_F(InstallTest, TheIconIsAnSvgQtCanDraw) {
  QImageReader reader(installed(QStringLiteral("share/icons/hicolor/scalable/apps/com.ruvo.duovella.svg")));
  // The format is empty when no image plugin can read the file, so this fails first if SVG support
  // is absent.
  EXPECT_EQ(reader.format(), QByteArray("svg"));
  reader.setScaledSize(QSize(64, 64));
  const QImage image = reader.read();
  ASSERT_FALSE(image.isNull()) << reader.errorString().toStdString();
}

}  // namespace
}  // namespace duovella
