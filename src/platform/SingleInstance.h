#pragma once
// One running copy per profile: the first launch locks the profile folder and listens for later
// launches; a later launch asks it to come to the front instead of starting a second copy.

#include <QLocalServer>
#include <QObject>
#include <QString>
#include <chrono>
#include <memory>

class QLocalSocket;

namespace duovella {

class SingleInstance : public QObject {
  Q_OBJECT
 public:
  enum class Outcome {
    // This launch owns the profile: go on starting.
    primary,
    // A running copy owns it and has been asked to come to the front: quit.
    handedOver,
    // A running copy owns it but did not answer in time: quit.
    unanswered,
  };

  static inline const QString kLockFileName = QStringLiteral("instance.lock");
  class ProfileLock;

  // `profileFolder` is the folder the preferences live in; it is created when missing.
  explicit SingleInstance(QString profileFolder, QObject* parent = nullptr);
  ~SingleInstance() override;

  // Takes the profile's lock, or hands over to the copy that holds it, waiting at most `wait` for
  // its answer; runs the event loop meanwhile. The lock is the kernel's (flock): it ends with its
  // process, however that process ends, so a crashed copy never blocks the next launch.
  Outcome start(std::chrono::milliseconds wait = std::chrono::milliseconds(3000));

  // Where the copy owning `profileFolder` listens: a socket in the user's runtime folder (the
  // temporary folder without one), named after the profile folder.
  static QString serverName(const QString& profileFolder);
  // The profile folder of this process: the preferences' folder.
  static QString defaultProfileFolder();

 Q_SIGNALS:
  // A later launch on this profile asked for the window.
  void activationRequested();

 private:
  void listen();
  void onNewConnection();
  void serve(QLocalSocket* socket);
  bool askRunningCopy(std::chrono::milliseconds wait);

  QString folder_;
  std::unique_ptr<ProfileLock> lock_;
  QLocalServer server_;
};

}  // namespace duovella
