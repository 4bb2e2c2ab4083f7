/*
 * Parses an error reply in steps and gives up at the first mismatch, so a caller gets a usable
 * error or none.
 */
#include "sync/PostgRESTErrorDTO.h"

#include <QJsonDocument>
#include <QJsonObject>

#include "model/JsonFields.h"

namespace duovella {

std::optional<PostgRESTErrorDTO> PostgRESTErrorDTO::decode(const QByteArray& body) {
  QJsonParseError error;
  const QJsonDocument document = QJsonDocument::fromJson(body, &error);
  // Qt also parses a top-level array without error, so being an object needs its own check.
  if (error.error != QJsonParseError::NoError || !document.isObject()) return std::nullopt;
  const QJsonObject object = document.object();
  PostgRESTErrorDTO dto;
  if (!json::required(object, "message", dto.message, json::asString)) return std::nullopt;
  if (!json::optional(object, "code", dto.code, json::asString)) return std::nullopt;
  return dto;
}

}  // namespace duovella
