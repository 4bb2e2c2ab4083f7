#pragma once
// What QML holds of an operation it started: whether it still runs, a signal when it ends, and a
// way to cancel it (the operation checks the flag after each of its waits).

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QVariant>
#include <memory>

namespace duovella {

class TaskHandle : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("The starters of App.actions hand out the handles.")
  Q_PROPERTY(bool running READ running NOTIFY runningChanged FINAL)
  Q_PROPERTY(bool cancelled READ cancelled NOTIFY cancelledChanged FINAL)
  // What the operation answered, if it answers anything (set before `finished`).
  Q_PROPERTY(QVariant result READ result NOTIFY finished FINAL)

 public:
  explicit TaskHandle(QObject* parent = nullptr);

  bool running() const { return running_; }
  bool cancelled() const { return *cancelled_; }
  // Shared with the running operation.
  std::shared_ptr<const bool> cancellationFlag() const { return cancelled_; }

  QVariant result() const { return result_; }
  void setResult(const QVariant& value) { result_ = value; }

  Q_INVOKABLE void cancel();
  // Called by the starter when the operation has returned.
  void finish();

 Q_SIGNALS:
  void runningChanged();
  void cancelledChanged();
  void finished();

 private:
  bool running_ = true;
  QVariant result_;
  std::shared_ptr<bool> cancelled_;
};

}  // namespace duovella
