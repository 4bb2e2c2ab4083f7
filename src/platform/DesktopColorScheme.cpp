/*
 * Keeps an Accessibility in step with the desktop's color scheme. The constructor subscribes to
 * changes and asks for the current value; both answers pass through apply and prefersDark. The
 * Accessibility is held by reference and must outlive this object.
 */
#include "platform/DesktopColorScheme.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

#include "platform/Accessibility.h"
#include "platform/PortalValue.h"

namespace duovella {

namespace {
const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString kNamespace = QStringLiteral("org.freedesktop.appearance");
const QString kKey = QStringLiteral("color-scheme");
}  // namespace

DesktopColorScheme::DesktopColorScheme(QDBusConnection bus, Accessibility& accessibility, QObject* parent)
    : QObject(parent), bus_(bus), accessibility_(accessibility) {
  if (!bus_.isConnected()) return;
  // Subscribes before reading, so a change made between the two steps is not missed.
  bus_.connect(kService, kPath, kInterface, QStringLiteral("SettingChanged"), this,
               SLOT(onSettingChanged(QDBusMessage)));
  QDBusMessage read = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Read"));
  read << kNamespace << kKey;
  // The call is asynchronous with a limit of 3000 ms, so a slow portal doesn't block construction.
  auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(read, 3000), this);
  connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* call) {
    call->deleteLater();
    QDBusPendingReply<QDBusVariant> reply = *call;
    // An error or timeout leaves the scheme as it was.
    if (reply.isError()) return;
    apply(reply.argumentAt<0>().variant());
  });
}

bool DesktopColorScheme::prefersDark(const QVariant& portalValue) {
  bool ok = false;
  const uint value = unwrapPortalValue(portalValue).toUInt(&ok);
  // A value that can't be converted to a number reads as light.
  return ok && value == 1;
}

void DesktopColorScheme::onSettingChanged(const QDBusMessage& message) {
  const QVariantList args = message.arguments();
  // The signal carries namespace, key and value, and is sent for other settings too.
  if (args.size() < 3 || args[0].toString() != kNamespace || args[1].toString() != kKey) return;
  apply(args[2]);
}

void DesktopColorScheme::apply(const QVariant& value) { accessibility_.setSystemPrefersDark(prefersDark(value)); }

}  // namespace duovella
