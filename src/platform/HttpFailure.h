#pragma once
// Why a transfer ended without a complete HTTP answer, with the phone-style localised text.

#include <QString>

namespace duovella {

class HttpFailure {
 public:
  enum class Kind {
    timedOut,
    cannotConnect,
    hostNotFound,
    notConnected,
    connectionLost,
    secureConnectionFailed,
    cancelled,
    responseTooLarge,
    badServerResponse,
    unsupportedUrl,
    other,
  };

  explicit HttpFailure(Kind kind, QString detail = {}) : kind_(kind), detail_(std::move(detail)) {}

  Kind kind() const { return kind_; }
  // The transport's own wording, for diagnosis only; never shown to the user.
  const QString& detail() const { return detail_; }
  // The text shown to the user, in Chinese.
  QString localizedDescription() const;

  bool operator==(const HttpFailure& other) const { return kind_ == other.kind_; }

 private:
  Kind kind_;
  QString detail_;
};

}  // namespace duovella
