#pragma once
// The error body the room backend sends with a failing status.

#include <QByteArray>
#include <QString>
#include <optional>

namespace duovella {

struct PostgRESTErrorDTO {
  std::optional<QString> code;
  QString message;

  // Absent unless the body is a JSON object with a text "message" (and "code", if given, a text).
  static std::optional<PostgRESTErrorDTO> decode(const QByteArray& body);

  bool operator==(const PostgRESTErrorDTO&) const = default;
};

}  // namespace duovella
