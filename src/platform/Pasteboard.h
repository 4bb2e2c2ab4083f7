#pragma once
// The general pasteboard: the text the user copies out of the app.

#include <QString>
#include <optional>

namespace duovella {

class Pasteboard {
 public:
  virtual ~Pasteboard() = default;
  virtual void setString(const QString& text) = 0;
  virtual std::optional<QString> string() const = 0;
};

}  // namespace duovella
