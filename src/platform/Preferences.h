/*
 * Abstract store of values under string keys, with a getter and a setter for each of five types.
 */
#pragma once
// The standard key-value preferences: typed values; a missing or differently typed value reads as absent.

#include <QByteArray>
#include <QString>
#include <optional>

namespace duovella {

class Preferences {
 public:
  virtual ~Preferences() = default;

  // Getters return an optional so that a stored false, 0 or empty string differs from no value at
  // all.
  virtual std::optional<QString> string(const QString& key) const = 0;
  virtual std::optional<bool> boolean(const QString& key) const = 0;
  virtual std::optional<double> number(const QString& key) const = 0;
  virtual std::optional<qint64> integer(const QString& key) const = 0;
  virtual std::optional<QByteArray> data(const QString& key) const = 0;
  virtual bool contains(const QString& key) const = 0;

  // Setters return nothing, so the interface gives callers no word of a failed write.
  virtual void setString(const QString& key, const QString& value) = 0;
  virtual void setBoolean(const QString& key, bool value) = 0;
  virtual void setNumber(const QString& key, double value) = 0;
  virtual void setInteger(const QString& key, qint64 value) = 0;
  virtual void setData(const QString& key, const QByteArray& value) = 0;
  virtual void remove(const QString& key) = 0;
};

}  // namespace duovella
