/*
 * Exercises SingleInstance inside one process: the first start() on a profile folder becomes
 * primary, and later ones hand over to it, take a free profile, or give up. Tests hold the first
 * instance alive in a scope while others start, and count activationRequested to see what reached
 * it. Names and lock both derive from the profile folder, while the sockets lie in the fixture's
 * private runtime folder.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QTemporaryDir>

#include "app/AppProcess.h"
#include "platform/SingleInstance.h"
#include "support/EventLoop.h"

namespace duovella {
namespace {

using namespace std::chrono_literals;
using testing::pumpUntil;

// Two launches in one process: the lock is per open file, so they meet as two processes would.
class SingleInstanceTest : public ::testing::Test {
 protected:
  // Gives a path only and creates nothing; start() also has to cope with a folder that does not
  // exist yet.
  QString folder(const QString& name) const { return profiles_.filePath(name); }

  testing::PrivateRuntimeFolder runtime_;
  QTemporaryDir profiles_;
};

TEST_F(SingleInstanceTest, ALaterLaunchHandsOverToTheRunningCopy) {
  SingleInstance first(folder(QStringLiteral("a/duovella")));
  ASSERT_EQ(first.start(), SingleInstance::Outcome::primary);
  int activations = 0;
  QObject::connect(&first, &SingleInstance::activationRequested, [&] { ++activations; });

  for (int launch = 1; launch <= 2; ++launch) {
    // Each launch is destroyed before the next, and the count must rise by exactly one per
    // hand-over: 1 after the first, 2 after the second.
    SingleInstance later(folder(QStringLiteral("a/duovella")));
    EXPECT_EQ(later.start(), SingleInstance::Outcome::handedOver);
    EXPECT_EQ(activations, launch);
  }
}

TEST_F(SingleInstanceTest, TheProfileIsFreeOnceTheCopyHoldingItIsGone) {
  const QString profile = folder(QStringLiteral("a"));
  {
    // Leaving this scope releases the lock but leaves its file, so the file's presence alone does
    // not mean that the profile is held.
    SingleInstance first(profile);
    ASSERT_EQ(first.start(), SingleInstance::Outcome::primary);
  }
  EXPECT_TRUE(QFileInfo::exists(profile + QStringLiteral("/") + SingleInstance::kLockFileName));
  SingleInstance next(profile);
  EXPECT_EQ(next.start(), SingleInstance::Outcome::primary);
  // And it listens: a later launch reaches it.
  SingleInstance later(profile);
  EXPECT_EQ(later.start(), SingleInstance::Outcome::handedOver);
}

TEST_F(SingleInstanceTest, SeparateProfilesDoNotMeet) {
  SingleInstance a(folder(QStringLiteral("a")));
  SingleInstance b(folder(QStringLiteral("b")));
  EXPECT_EQ(a.start(), SingleInstance::Outcome::primary);
  EXPECT_EQ(b.start(), SingleInstance::Outcome::primary);
  EXPECT_NE(SingleInstance::serverName(folder(QStringLiteral("a"))),
            SingleInstance::serverName(folder(QStringLiteral("b"))));
  // The name stays in the runtime folder, whatever the profile folder's length.
  EXPECT_TRUE(SingleInstance::serverName(folder(QString(300, u'x'))).startsWith(runtime_.path()));
}

TEST_F(SingleInstanceTest, ASocketLeftByACopyThatDiedIsReplaced) {
  const QString profile = folder(QStringLiteral("a"));
  // No instance has run yet, so the folder is made here.
  QDir().mkpath(profile);
  // An ordinary file under the server's name blocks listening there, as a dead copy's socket
  // would. No lock is held, so start() may clear it away.
  QFile leftOver(SingleInstance::serverName(profile));
  ASSERT_TRUE(leftOver.open(QIODevice::WriteOnly));
  leftOver.close();

  SingleInstance first(profile);
  ASSERT_EQ(first.start(), SingleInstance::Outcome::primary);
  SingleInstance later(profile);
  EXPECT_EQ(later.start(), SingleInstance::Outcome::handedOver);
}

TEST_F(SingleInstanceTest, ACopyThatNeverAnswersIsGivenUpOnInTime) {
  const QString profile = folder(QStringLiteral("a"));
  SingleInstance hung(profile);
  ASSERT_EQ(hung.start(), SingleInstance::Outcome::primary);
  QLocalServer::removeServer(SingleInstance::serverName(profile));  // nobody can reach it now

  SingleInstance later(profile);
  // The lock is still held, so this launch cannot become primary, and with no server to reach it
  // ends as unanswered. The short limit keeps the test quick.
  EXPECT_EQ(later.start(300ms), SingleInstance::Outcome::unanswered);
}

TEST_F(SingleInstanceTest, OnlyTheHandOverRequestActivates) {
  const QString profile = folder(QStringLiteral("a"));
  SingleInstance first(profile);
  ASSERT_EQ(first.start(), SingleInstance::Outcome::primary);
  int activations = 0;
  QObject::connect(&first, &SingleInstance::activationRequested, [&] { ++activations; });

  // Three kinds of wrong request: a whole line with other words, 4096 bytes without a line end,
  // and a request cut short.
  for (const QByteArray& junk : {QByteArrayLiteral("hello\n"), QByteArray(4096, 'a'), QByteArrayLiteral("activat")}) {
    QLocalSocket socket;
    socket.connectToServer(SingleInstance::serverName(profile));
    ASSERT_TRUE(pumpUntil([&] { return socket.state() == QLocalSocket::ConnectedState; }));
    socket.write(junk);
    // The first two are refused by closing the connection. "activat" has 7 bytes and no line end,
    // so it could still be completed; no disconnect is awaited, and the socket closes as it goes
    // out of scope.
    if (junk.endsWith('\n') || junk.size() > 64) {
      EXPECT_TRUE(pumpUntil([&] { return socket.state() == QLocalSocket::UnconnectedState; }));
    }
    // The sender gets no reply to any of them.
    EXPECT_EQ(socket.readAll(), QByteArray());
  }
  EXPECT_EQ(activations, 0);
  // After all the junk the server still serves a proper request, and only that one is counted.
  SingleInstance later(profile);
  EXPECT_EQ(later.start(), SingleInstance::Outcome::handedOver);
  EXPECT_EQ(activations, 1);
}

}  // namespace
}  // namespace duovella
