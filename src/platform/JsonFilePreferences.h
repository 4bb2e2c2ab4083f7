#pragma once
// Preferences kept as one JSON document, rewritten atomically on every change.

#include <QHash>
#include <QJsonValue>
#include <functional>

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

 private:
  struct Value {
    QString type;
    QJsonValue value;
  };
  std::optional<QJsonValue> typed(const QString& key, const QString& type) const;
  void put(const QString& key, const QString& type, QJsonValue value);
  void removeUnfinishedSaves() const;
  void load();
  void save();

  QString path_;
  WriteBytes writeBytes_;
  QHash<QString, Value> values_;
  bool lastWriteOk_ = true;
  bool readOnly_ = false;
};

}  // namespace duovella
