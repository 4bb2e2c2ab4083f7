#pragma once
// Preferences kept as one JSON document, rewritten atomically on every change, or, with
// coalescing on, once at the end of the event-loop turn in which values changed.

#include <QHash>
#include <QJsonValue>
#include <functional>
#include <memory>

class QObject;

#include "platform/Preferences.h"

namespace duovella {

class JsonFilePreferences : public Preferences {
 public:
  // Puts the document's bytes into the open temporary file and returns how many it wrote; tests
  // replace it to make a write fail part of the way through.
  using WriteBytes = std::function<qint64(QIODevice& file, const QByteArray& bytes)>;

  // Loads `path`; a file that does not parse is renamed aside ("<path>.corrupt-<time>") and the
  // store starts empty. If it cannot be moved, changes are kept in memory only. Temporary files
  // left by a save that never finished ("<path>.XXXXXX") are removed first.
  explicit JsonFilePreferences(QString path, WriteBytes writeBytes = {});
  // Writes what is still pending.
  ~JsonFilePreferences() override;
  // The app's file: "preferences.json" in the application config folder (XDG_CONFIG_HOME moves it).
  static QString defaultPath();

  std::optional<QString> string(const QString& key) const override;
  std::optional<bool> boolean(const QString& key) const override;
  std::optional<double> number(const QString& key) const override;
  std::optional<qint64> integer(const QString& key) const override;
  std::optional<QByteArray> data(const QString& key) const override;
  bool contains(const QString& key) const override;

  void setString(const QString& key, const QString& value) override;
  void setBoolean(const QString& key, bool value) override;
  void setNumber(const QString& key, double value) override;
  void setInteger(const QString& key, qint64 value) override;
  void setData(const QString& key, const QByteArray& value) override;
  void remove(const QString& key) override;

  const QString& path() const { return path_; }
  // False when the last write to disk failed: the file keeps its earlier content, the values stay
  // in memory, and the next change writes them all again.
  bool lastWriteSucceeded() const { return lastWriteOk_; }

  // With coalescing on, the changes made during one turn of the event loop are written together
  // when control returns to the loop (a start makes many changes before the loop first runs).
  // Reads always see the newest values. Off by default: every change is written at once.
  void setCoalescing(bool on);
  bool coalescing() const { return coalescing_; }
  // Writes pending changes now.
  void flush();

 private:
  struct Value {
    QString type;
    QJsonValue value;
  };
  std::optional<QJsonValue> typed(const QString& key, const QString& type) const;
  void put(const QString& key, const QString& type, QJsonValue value);
  void removeUnfinishedSaves() const;
  void load();
  void changed();
  QByteArray document() const;
  void save();

  QString path_;
  WriteBytes writeBytes_;
  QHash<QString, Value> values_;
  bool lastWriteOk_ = true;
  bool readOnly_ = false;
  bool coalescing_ = false;
  bool savePending_ = false;
  // The bytes of the last write that reached the disk: the same document is not written twice.
  QByteArray savedBytes_;
  // Receives the queued save; gone with the store, so no save runs after it.
  std::unique_ptr<QObject> saveContext_;
};

}  // namespace duovella
