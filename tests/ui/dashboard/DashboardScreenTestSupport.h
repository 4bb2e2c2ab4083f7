#pragma once
// Shared set-up of the dashboard screen tests and scenes: a phone whose stored state restores a
// connected pairing (or not), the root screen loaded on it, and item look-ups across the tree.

#include <QQuickItem>
#include <optional>

#include "model/CoupleProfileStore.h"
#include "model/SharedSnapshotStore.h"
#include "screen_support/ScreenPhone.h"
#include "sync/RoomSyncResult.h"
#include "ui/shell/UiSettings.h"

namespace duovella::testing {

inline const QString kDashboardRoom = QStringLiteral("ROOM42");

inline VitalSnapshot dashboardPartner(ScreenPhone& phone, const QString& name = QStringLiteral("小雨"),
                                      bool withWeather = true) {
  VitalSnapshot p = VitalSnapshot::demoPartnerNeva(phone.fake().clock().now());
  p.id = QStringLiteral("partner-device");
  p.displayName = name;
  p.avatarEmoji = QStringLiteral("kitty");
  if (!withWeather) p.cityWeather.reset();
  p.updatedAt = phone.fake().clock().now();
  return p;
}

// Stores what a launch needs before the view model is made: the setup flag, an own code and,
// when `partner` is given, a room with a connected bundle and a backend whose room holds the
// partner. Without a partner the phone waits in the room.
inline void storeDashboardState(ScreenPhone& phone, bool setupDone, const std::optional<VitalSnapshot>& partner) {
  auto& prefs = phone.fake().preferences();
  prefs.setBoolean(UiSettings::kSetupKey, setupDone);
  prefs.setString(CoupleProfileStore::kDraftRoomCodeKey, QStringLiteral("MYCODE"));
  prefs.setString(CoupleProfileStore::kPairedRoomCodeKey, kDashboardRoom);
  if (partner) {
    SharedSnapshotStore::saveBundle(phone.platform(),
                                    SharedSnapshotStore::placeholderMySnapshot(phone.fake().clock().now()), *partner,
                                    kDashboardRoom, QStringLiteral("device"), true);
    phone.fakeBackend()->setDefaultSyncResult(RoomSyncResult{std::nullopt, *partner});
  }
}

inline const QString kDashboardScene = QStringLiteral(R"QML(
import QtQuick
import Duovella
DashboardView {}
)QML");

// Every item under `root` (depth first), the delegates of repeaters included.
inline void collectItems(QQuickItem* root, QList<QQuickItem*>& out) {
  if (!root) return;
  out.append(root);
  for (QQuickItem* child : root->childItems()) collectItems(child, out);
}
inline QList<QQuickItem*> itemsNamed(QQuickItem* root, const QString& objectName) {
  QList<QQuickItem*> all;
  collectItems(root, all);
  QList<QQuickItem*> named;
  for (QQuickItem* item : all)
    if (item->objectName() == objectName) named.append(item);
  return named;
}
inline QQuickItem* itemNamed(QQuickItem* root, const QString& objectName) {
  const auto named = itemsNamed(root, objectName);
  return named.isEmpty() ? nullptr : named.first();
}

}  // namespace duovella::testing
