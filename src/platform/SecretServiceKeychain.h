#pragma once
// Keychain over the freedesktop Secret Service (libsecret), never blocking the calling thread:
// start() loads the items the app needs on a worker thread; reads answer from what was loaded
// (pending until then, failed when the service did not answer in time); writes change that copy
// at once and reach the service in order on the worker. Secrets are never kept on disk.
// The service serves the whole desktop session, so each item also names the profile it belongs
// to: two profiles on one desktop keep two device identities.

#include <QHash>
#include <QMap>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>

#include "platform/Keychain.h"

namespace duovella {

class Clock;

class SecretServiceKeychain : public QObject, public Keychain {
  Q_OBJECT
 public:
  static constexpr double kDefaultWaitSeconds = 1.0;

  // `sessionBus` says whether a session bus runs at all: without one nothing is asked (libsecret
  // would launch a bus of its own) and every call fails. `waitSeconds` bounds the load on `clock`.
  SecretServiceKeychain(Clock& clock, bool sessionBus, double waitSeconds = kDefaultWaitSeconds,
                        QString profile = defaultProfile(), QObject* parent = nullptr);
  ~SecretServiceKeychain() override;

  // This process's profile: the preferences' folder.
  static QString defaultProfile();
  // The attributes an item of `key` in `profile` is stored and found under.
  static QMap<QString, QString> attributes(const KeychainItemKey& key, const QString& profile);

  // Starts the worker and loads `items`; ready() follows once they are known or the wait is over.
  // Later calls do nothing: the first one decides.
  void start(const QList<KeychainItemKey>& items);
  bool isReady() const { return ready_; }

  // Answers from the loaded copy: pending before it is loaded, failed when the service did not
  // answer (or there is no bus); an item this process wrote reads back at once.
  KeychainReadResult read(const KeychainItemKey& key) override;
  // Both are queued for the service and answer from the loaded copy: duplicateItem or
  // itemNotFound when it knows so, success otherwise (the service's own failure is not reported).
  KeychainStatus add(const KeychainItemKey& key, const QByteArray& data, const QString& accessibility) override;
  KeychainStatus remove(const KeychainItemKey& key) override;

 Q_SIGNALS:
  void ready();

 private:
  struct Worker;
  struct Known {
    bool found = false;
    QByteArray data;
  };
  static QString id(const KeychainItemKey& key);
  void finishLoad();
  void loaded(const QString& itemId, std::optional<Known> result);

  Clock& clock_;
  bool sessionBus_;
  double waitSeconds_;
  QString profile_;
  bool started_ = false;
  bool ready_ = false;
  int loading_ = 0;
  // What is known of each item: absent until loaded or written.
  QHash<QString, Known> known_;
  std::shared_ptr<Worker> worker_;
};

}  // namespace duovella
