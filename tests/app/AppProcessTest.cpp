/*
 * Launches the built program as real processes and checks what a launch does when its profile is
 * free, held by a live copy, left locked by a killed one, or held by a copy that does not answer.
 * Each test first puts the profile in that state, with startRunning or with a SingleInstance of
 * its own, then starts a copy with kFirstFrame. The outcome is read from that copy's exit code,
 * its error output and the files in the profile. The fixture's runtime folder has to exist before
 * a profile's serverName() is used, since the name lies in it.
 */
#include <gtest/gtest.h>

#include "app/AppProcess.h"
#include "platform/SingleInstance.h"

namespace duovella {
namespace {

using testing::AppProcess;
using testing::AppProfile;
using testing::kActivated;
using testing::kHandedOver;
using testing::pumpUntil;

const QString kApp = QStringLiteral(DUOVELLA_APP_EXE);
const QStringList kFirstFrame{QStringLiteral("--quit-after-first-frame")};

class AppProcessTest : public ::testing::Test {
 protected:
  // A copy that keeps running, once it listens for later launches.
  std::unique_ptr<AppProcess> startRunning(const AppProfile& profile) {
    auto app = std::make_unique<AppProcess>(kApp, profile, QStringList{});
    EXPECT_TRUE(app->started());
    // The server's file appears once the copy listens, so later launches can reach it from here
    // on. Asking finished(0) as well ends the wait at once for a copy that exits early, instead of
    // after the full 20 seconds.
    EXPECT_TRUE(
        pumpUntil([&] { return QFileInfo::exists(profile.serverName()) || app->finished(0); }, testing::kProcessWaitMs))
        << app->errors().toStdString();
    return app;
  }

  // Children and this process agree on where a running copy listens.
  testing::PrivateRuntimeFolder runtime_;
};

TEST_F(AppProcessTest, ASecondLaunchOnTheProfileRaisesTheFirstAndQuits) {
  AppProfile profile;
  const auto first = startRunning(profile);

  // With kFirstFrame the launch ends by itself even when it becomes the running copy, also with
  // exit code 0. Only the kHandedOver text tells the two endings apart.
  AppProcess second(kApp, profile, kFirstFrame);
  ASSERT_TRUE(second.finished());
  EXPECT_TRUE(second.exitedCleanly()) << second.errors().toStdString();
  EXPECT_TRUE(second.errors().contains(kHandedOver)) << second.errors().toStdString();
  // The first copy writes this from its own process, perhaps after the second has gone, so the
  // test waits for the text.
  EXPECT_TRUE(first->waitForError(kActivated)) << first->errors().toStdString();
  EXPECT_EQ(first->process().state(), QProcess::Running);
}

TEST_F(AppProcessTest, ALaunchHandingOverWritesNothingInTheProfile) {
  AppProfile profile;
  // This test holds the profile, as a running copy would, and sees everything written there.
  SingleInstance running(profile.profileFolder());
  ASSERT_EQ(running.start(), SingleInstance::Outcome::primary);
  int activations = 0;
  QObject::connect(&running, &SingleInstance::activationRequested, [&] { ++activations; });

  AppProcess second(kApp, profile, kFirstFrame);
  // finished() keeps this process's events running while it waits, so the instance above can take
  // the request.
  ASSERT_TRUE(second.finished());
  EXPECT_TRUE(second.exitedCleanly()) << second.errors().toStdString();
  EXPECT_EQ(activations, 1);
  // Hidden and system entries are listed too, so a stray dot file would also fail the comparison.
  EXPECT_EQ(QDir(profile.profileFolder()).entryList(QDir::Files | QDir::Hidden | QDir::System),
            QStringList{SingleInstance::kLockFileName});
  EXPECT_FALSE(QFileInfo::exists(profile.dataHome()));
}

TEST_F(AppProcessTest, ALockLeftByAKilledCopyDoesNotStopTheNextLaunch) {
  AppProfile profile;
  {
    const auto killed = startRunning(profile);
    // kill() returns after the process has ended, so the system has dropped its lock before the
    // next launch.
    killed->kill();  // SIGKILL: nothing of its own runs on the way out
  }
  ASSERT_TRUE(QFileInfo::exists(profile.profileFolder() + QStringLiteral("/") + SingleInstance::kLockFileName));
  ASSERT_TRUE(QFileInfo::exists(profile.serverName()));  // its socket is left too

  AppProcess next(kApp, profile, kFirstFrame);
  ASSERT_TRUE(next.finished());
  EXPECT_TRUE(next.exitedCleanly()) << next.errors().toStdString();
  EXPECT_FALSE(next.errors().contains(kHandedOver)) << next.errors().toStdString();
  // The leftover socket was there before this launch; the new copy took the name over and removed
  // it on its ordinary exit.
  EXPECT_FALSE(QFileInfo::exists(profile.serverName()));
}

TEST_F(AppProcessTest, TwoProfilesRunSideBySide) {
  AppProfile a;
  AppProfile b;
  const auto first = startRunning(a);

  // Both copies share one runtime folder; the server names differ because they are derived from
  // the profile folders.
  AppProcess second(kApp, b, kFirstFrame);
  ASSERT_TRUE(second.finished());
  EXPECT_TRUE(second.exitedCleanly()) << second.errors().toStdString();
  EXPECT_FALSE(second.errors().contains(kHandedOver));
  EXPECT_TRUE(QFileInfo::exists(b.profileFolder() + QStringLiteral("/preferences.json")));
  EXPECT_EQ(first->process().state(), QProcess::Running);
  EXPECT_FALSE(first->errors().contains(kActivated));
}

TEST_F(AppProcessTest, ALaunchOnAProfileHeldByACopyThatDoesNotAnswerGivesUp) {
  AppProfile profile;
  // Holds the lock but never listens, like a copy that hangs.
  SingleInstance held(profile.profileFolder());
  ASSERT_EQ(held.start(), SingleInstance::Outcome::primary);
  // This removes the socket's file only, and the lock stays with the instance above.
  QLocalServer::removeServer(profile.serverName());
  ASSERT_FALSE(QFileInfo::exists(profile.serverName()));

  AppProcess second(kApp, profile, kFirstFrame);
  ASSERT_TRUE(second.finished());
  // A handed-over launch exits with 0, so 1 marks the one that got no answer.
  EXPECT_EQ(second.exitCode(), 1);
  EXPECT_FALSE(QFileInfo::exists(profile.profileFolder() + QStringLiteral("/preferences.json")));
}

}  // namespace
}  // namespace duovella
