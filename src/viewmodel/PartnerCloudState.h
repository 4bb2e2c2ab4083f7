#pragma once
// Where this phone stands with its partner: waiting in a room, connected with the partner's latest
// snapshot, or not in any room (the demo partner is shown).

#include <QMetaType>
#include <QString>
#include <optional>

#include "model/VitalSnapshot.h"

namespace duovella {

class PartnerCloudState {
  Q_GADGET
  Q_PROPERTY(Kind kind READ kind CONSTANT)
  Q_PROPERTY(QString roomCode READ roomCode CONSTANT)
  Q_PROPERTY(bool isConnected READ isConnected CONSTANT)
  Q_PROPERTY(QVariant partner READ partnerVariant CONSTANT)

 public:
  enum class Kind { waitingForPartner, connected, unpairedPreview };
  Q_ENUM(Kind)

  // The unpaired preview.
  PartnerCloudState() = default;

  static PartnerCloudState waitingForPartner(const QString& roomCode);
  static PartnerCloudState connected(const QString& roomCode, const VitalSnapshot& partner);
  static PartnerCloudState unpairedPreview() { return {}; }

  Kind kind() const { return kind_; }
  bool isConnected() const { return kind_ == Kind::connected; }
  bool isWaitingForPartner() const { return kind_ == Kind::waitingForPartner; }
  bool isUnpairedPreview() const { return kind_ == Kind::unpairedPreview; }
  // The room of a waiting or connected state; empty in the preview.
  const QString& roomCode() const { return roomCode_; }
  // The partner of a connected state; absent otherwise.
  const std::optional<VitalSnapshot>& partner() const { return partner_; }

  // Same case, same room code and, when connected, field-by-field equal partners.
  bool operator==(const PartnerCloudState&) const = default;

 private:
  QVariant partnerVariant() const { return partner_ ? QVariant::fromValue(*partner_) : QVariant(); }

  Kind kind_ = Kind::unpairedPreview;
  QString roomCode_;
  std::optional<VitalSnapshot> partner_;
};

}  // namespace duovella

Q_DECLARE_METATYPE(duovella::PartnerCloudState)
