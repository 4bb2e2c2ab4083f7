#pragma once
// The desktop clipboard as the pasteboard (needs a QGuiApplication).

#include "platform/Pasteboard.h"

namespace duovella {

class ClipboardPasteboard : public Pasteboard {
 public:
  void setString(const QString& text) override;
  std::optional<QString> string() const override;
};

}  // namespace duovella
