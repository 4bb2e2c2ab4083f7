#include "platform/SingleInstance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QTimer>

namespace duovella {

namespace {

const QByteArray kRequest = QByteArrayLiteral("activate\n");
const QByteArray kAnswer = QByteArrayLiteral("ok\n");
// Longest line either side reads; anything longer is not this program talking.
constexpr qint64 kMaxLine = 64;
// A connection that says nothing is dropped after this long.
constexpr int kConnectionTimeoutMs = 2000;
constexpr int kRetryMs = 50;
// sockaddr_un holds 108 bytes with the terminating zero.
constexpr qsizetype kMaxSocketPath = 100;

}  // namespace

// An exclusive flock on a file of the profile folder, held while this object lives. The file
// stays: removing it would let a later launch lock a fresh file while another still holds the old.
class SingleInstance::ProfileLock {
 public:
  explicit ProfileLock(const QString& path)
      : fd_(::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {}
  ~ProfileLock() {
    if (fd_ >= 0) ::close(fd_);
  }
  ProfileLock(const ProfileLock&) = delete;
  ProfileLock& operator=(const ProfileLock&) = delete;

  // False when the file cannot be opened at all (a read-only folder, say).
  bool usable() const { return fd_ >= 0; }
  bool isLocked() const { return locked_; }
  bool tryLock() {
    if (locked_) return true;
    if (fd_ < 0 || ::flock(fd_, LOCK_EX | LOCK_NB) != 0) return false;
    locked_ = true;
    // For people looking at the folder: which process holds it. A failed note changes nothing.
    const QByteArray pid = QByteArray::number(QCoreApplication::applicationPid()) + '\n';
    if (::ftruncate(fd_, 0) == 0) {
      const ssize_t written = ::pwrite(fd_, pid.constData(), size_t(pid.size()), 0);
      Q_UNUSED(written);
    }
    return true;
  }

 private:
  int fd_ = -1;
  bool locked_ = false;
};

SingleInstance::SingleInstance(QString profileFolder, QObject* parent)
    : QObject(parent), folder_(std::move(profileFolder)) {
  connect(&server_, &QLocalServer::newConnection, this, &SingleInstance::onNewConnection);
}

SingleInstance::~SingleInstance() { server_.close(); }

QString SingleInstance::defaultProfileFolder() {
  return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
}

QString SingleInstance::serverName(const QString& profileFolder) {
  const QDir folder(profileFolder);
  QString path = folder.canonicalPath();
  if (path.isEmpty()) path = folder.absolutePath();
  const QString name = QStringLiteral("duovella-%1.sock")
                           .arg(QString::fromLatin1(
                               QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha256).toHex().left(24)));
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (!runtime.isEmpty() && QFileInfo(runtime).isDir()) {
    const QString inRuntime = QDir(runtime).filePath(name);
    if (inRuntime.toUtf8().size() <= kMaxSocketPath) return inRuntime;
  }
  return QDir(QDir::tempPath()).filePath(name);
}

SingleInstance::Outcome SingleInstance::start(std::chrono::milliseconds wait) {
  QDir().mkpath(folder_);
  lock_ = std::make_unique<ProfileLock>(QDir(folder_).filePath(kLockFileName));
  if (lock_->tryLock()) {
    listen();
    return Outcome::primary;
  }
  if (!lock_->usable()) {
    // The folder cannot hold a lock (read-only, say): nothing can be written there either.
    qWarning("Tevi: cannot lock the profile folder %s; running without the one-copy check", qPrintable(folder_));
    return Outcome::primary;
  }
  if (askRunningCopy(wait)) return Outcome::handedOver;
  if (lock_->isLocked()) {
    // The owner went away while we were asking.
    listen();
    return Outcome::primary;
  }
  return Outcome::unanswered;
}

bool SingleInstance::askRunningCopy(std::chrono::milliseconds wait) {
  const QString name = serverName(folder_);
  const QDeadlineTimer deadline(wait);
  QEventLoop loop;
  QLocalSocket socket;
  QByteArray answer;
  bool answered = false;
  QTimer retry;
  retry.setSingleShot(true);
  retry.setInterval(kRetryMs);

  auto attempt = [&]() {
    if (deadline.hasExpired()) {
      loop.quit();
      return;
    }
    // The copy that held the lock may have quit or died meanwhile.
    if (lock_->tryLock()) {
      loop.quit();
      return;
    }
    answer.clear();
    socket.abort();
    retry.stop();
    socket.connectToServer(name);
  };
  connect(&retry, &QTimer::timeout, &loop, attempt);
  connect(&socket, &QLocalSocket::connected, &loop, [&]() { socket.write(kRequest); });
  connect(&socket, &QLocalSocket::readyRead, &loop, [&]() {
    answer += socket.read(kMaxLine);
    if (answer.startsWith(kAnswer)) {
      answered = true;
      loop.quit();
    } else if (answer.contains('\n') || answer.size() >= kMaxLine) {
      retry.start();
    }
  });
  connect(&socket, &QLocalSocket::errorOccurred, &loop, [&]() { retry.start(); });
  connect(&socket, &QLocalSocket::disconnected, &loop, [&]() {
    if (!answered) retry.start();
  });
  QTimer::singleShot(std::max<qint64>(0, deadline.remainingTime()), &loop, &QEventLoop::quit);

  attempt();
  if (!answered && !lock_->isLocked() && !deadline.hasExpired()) loop.exec();
  socket.abort();
  return answered;
}

void SingleInstance::listen() {
  const QString name = serverName(folder_);
  server_.setSocketOptions(QLocalServer::UserAccessOption);
  // We hold the lock: a socket file still there was left by a copy that died.
  QLocalServer::removeServer(name);
  if (!server_.listen(name)) {
    qWarning("Tevi: later launches cannot reach this copy (%s)", qPrintable(server_.errorString()));
  }
}

void SingleInstance::onNewConnection() {
  while (QLocalSocket* socket = server_.nextPendingConnection()) serve(socket);
}

void SingleInstance::serve(QLocalSocket* socket) {
  connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
  QTimer::singleShot(kConnectionTimeoutMs, socket, [socket]() {
    socket->abort();
    socket->deleteLater();
  });
  connect(socket, &QLocalSocket::readyRead, this, [this, socket]() {
    if (!socket->canReadLine()) {
      if (socket->bytesAvailable() >= kMaxLine) socket->abort();
      return;
    }
    const QByteArray line = socket->readLine(kMaxLine + 1);
    if (line != kRequest) {
      socket->abort();
      return;
    }
    socket->write(kAnswer);
    socket->disconnectFromServer();
    Q_EMIT activationRequested();
  });
}

}  // namespace duovella
