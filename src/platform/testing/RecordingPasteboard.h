#pragma once
// A pasteboard for tests: keeps the text and every write.

#include <QStringList>

#include "platform/Pasteboard.h"

namespace duovella {

class RecordingPasteboard : public Pasteboard {
 public:
  void setString(const QString& text) override {
    text_ = text;
    writes_.append(text);
  }
  std::optional<QString> string() const override { return text_; }
  const QStringList& writes() const { return writes_; }

 private:
  std::optional<QString> text_;
  QStringList writes_;
};

}  // namespace duovella
