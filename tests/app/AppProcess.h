#pragma once
// Runs the built `duovella` as a user would: offscreen, in a profile of temporary folders, with no
// session bus and no way out to the network. Every wait is bounded.

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <memory>

#include "platform/SingleInstance.h"
#include "support/EventLoop.h"

namespace duovella::testing {

inline constexpr int kProcessWaitMs = 20000;

// A runtime folder of the test's own, where running copies listen, for this process and the
// copies it starts; the previous one is back at destruction.
class PrivateRuntimeFolder {
 public:
  PrivateRuntimeFolder() : previous_(qgetenv("XDG_RUNTIME_DIR")) {
    qputenv("XDG_RUNTIME_DIR", folder_.path().toUtf8());
  }
  ~PrivateRuntimeFolder() { qputenv("XDG_RUNTIME_DIR", previous_); }
  PrivateRuntimeFolder(const PrivateRuntimeFolder&) = delete;
  PrivateRuntimeFolder& operator=(const PrivateRuntimeFolder&) = delete;

  QString path() const { return folder_.path(); }

 private:
  QTemporaryDir folder_;
  QByteArray previous_;
};

// One profile: its own preference and data folders.
class AppProfile {
 public:
  QString root() const { return root_.path(); }
  QString configHome() const { return root_.filePath(QStringLiteral("config")); }
  QString dataHome() const { return root_.filePath(QStringLiteral("data")); }
  // The preferences' folder inside it, as the app names it.
  QString profileFolder() const { return configHome() + QStringLiteral("/duovella/duovella"); }
  // Where the copy running on this profile listens (with the process's runtime folder).
  QString serverName() const { return SingleInstance::serverName(profileFolder()); }

  QProcessEnvironment environment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome());
    env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome());
    env.insert(QStringLiteral("XDG_CACHE_HOME"), root_.filePath(QStringLiteral("cache")));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
    // No desktop session: no notification service, no keychain, no location service.
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=") + root_.filePath("no-bus"));
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    // Anything bound for the internet goes nowhere.
    for (const char* proxy : {"http_proxy", "https_proxy", "all_proxy", "HTTP_PROXY", "HTTPS_PROXY", "ALL_PROXY"})
      env.insert(QString::fromLatin1(proxy), QStringLiteral("http://127.0.0.1:9"));
    env.insert(QStringLiteral("no_proxy"), QStringLiteral("127.0.0.1,localhost"));
    return env;
  }

 private:
  QTemporaryDir root_;
};

// One started copy of the program.
class AppProcess {
 public:
  AppProcess(const QString& program, const AppProfile& profile, const QStringList& arguments,
             const QString& workingFolder = QString()) {
    process_.setProgram(program);
    process_.setArguments(arguments);
    process_.setProcessEnvironment(profile.environment());
    process_.setWorkingDirectory(workingFolder.isEmpty() ? profile.root() : workingFolder);
    process_.start();
  }
  ~AppProcess() {
    if (process_.state() != QProcess::NotRunning) {
      process_.kill();
      process_.waitForFinished(kProcessWaitMs);
    }
  }
  AppProcess(const AppProcess&) = delete;
  AppProcess& operator=(const AppProcess&) = delete;

  bool started() { return process_.waitForStarted(kProcessWaitMs); }
  // Waits for the exit, gathering the error output meanwhile; false when it is still running.
  bool finished(int waitMs = kProcessWaitMs) {
    const bool done = pumpUntil([&] { return gather(), process_.state() == QProcess::NotRunning; }, waitMs);
    gather();
    return done;
  }
  bool exitedCleanly() const { return process_.exitStatus() == QProcess::NormalExit && process_.exitCode() == 0; }
  int exitCode() const { return process_.exitCode(); }
  // Everything it wrote to its error output so far.
  QString errors() {
    gather();
    return QString::fromUtf8(errors_);
  }
  bool waitForError(const QString& text, int waitMs = kProcessWaitMs) {
    return pumpUntil([&] { return errors().contains(text); }, waitMs);
  }
  void kill() {
    process_.kill();
    process_.waitForFinished(kProcessWaitMs);
  }
  QProcess& process() { return process_; }

 private:
  void gather() { errors_ += process_.readAllStandardError(); }

  QProcess process_;
  QByteArray errors_;
};

inline const QString kHandedOver = QStringLiteral("already running with this profile");
inline const QString kActivated = QStringLiteral("asked for the window");

}  // namespace duovella::testing
