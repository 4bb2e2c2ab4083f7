#pragma once
// The one failure type of the room backend client, with the texts shown to the user.

#include <QString>

namespace duovella {

class CoupleSyncError {
 public:
  enum class Kind { serverMessage, networkFailure, invalidRoomCode, schemaNotInitialized };

  static CoupleSyncError serverMessage(QString text) { return {Kind::serverMessage, std::move(text)}; }
  static CoupleSyncError networkFailure(QString text) { return {Kind::networkFailure, std::move(text)}; }
  static CoupleSyncError invalidRoomCode() { return {Kind::invalidRoomCode, {}}; }
  static CoupleSyncError schemaNotInitialized() { return {Kind::schemaNotInitialized, {}}; }

  Kind kind() const { return kind_; }
  // The text a serverMessage or networkFailure carries; empty for the other cases.
  const QString& message() const { return message_; }

  QString errorDescription() const;
  QString localizedDescription() const { return errorDescription(); }

  bool operator==(const CoupleSyncError&) const = default;

 private:
  CoupleSyncError(Kind kind, QString message) : kind_(kind), message_(std::move(message)) {}
  Kind kind_;
  QString message_;
};

}  // namespace duovella
