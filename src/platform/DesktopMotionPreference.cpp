/*
 * Combines two desktops' animation settings into one reduce-motion flag. An override is applied
 * once and ends the setup; otherwise the object subscribes to changes and reads both settings
 * asynchronously. Replies and change signals are interpreted by animationsOff, stored per source
 * in `off_`, and merged by apply. The Accessibility is held by reference and must outlive this
 * object.
 */
#include "platform/DesktopMotionPreference.h"

#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

#include "platform/Accessibility.h"
#include "platform/PortalValue.h"

namespace duovella {

namespace {
const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.Settings");

struct Setting {
  QString nameSpace;
  QString key;
};
// The position is the source number: it indexes `off_` and selects the branch in animationsOff, so
// the order can't change on its own.
const std::array<Setting, 2> kSettings = {{
    {QStringLiteral("org.gnome.desktop.interface"), QStringLiteral("enable-animations")},
    {QStringLiteral("org.kde.kdeglobals.KDE"), QStringLiteral("AnimationDurationFactor")},
}};

std::optional<std::size_t> sourceOf(const QString& nameSpace, const QString& key) {
  for (std::size_t i = 0; i < kSettings.size(); ++i) {
    if (kSettings[i].nameSpace == nameSpace && kSettings[i].key == key) return i;
  }
  return std::nullopt;
}
}  // namespace

DesktopMotionPreference::DesktopMotionPreference(QDBusConnection bus, Accessibility& accessibility,
                                                 std::optional<bool> reduceMotionOverride, QObject* parent)
    : QObject(parent), bus_(bus), accessibility_(accessibility) {
  if (reduceMotionOverride) {
    accessibility_.setReduceMotion(*reduceMotionOverride);
    return;
  }
  if (!bus_.isConnected()) {
    sayUnreadableOnce();
    return;
  }
  // Subscribes before reading, so a change made while the reads are under way still arrives.
  bus_.connect(kService, kPath, kInterface, QStringLiteral("SettingChanged"), this,
               SLOT(onSettingChanged(QDBusMessage)));
  for (std::size_t source = 0; source < kSettings.size(); ++source) read(source);
}

std::optional<bool> DesktopMotionPreference::animationsOff(const QString& nameSpace, const QString& key,
                                                           const QVariant& value) {
  const auto source = sourceOf(nameSpace, key);
  if (!source) return std::nullopt;
  const QVariant plain = unwrapPortalValue(value);
  if (*source == 0) {
    // Demands a real bool, because toBool would also convert numbers and text and so give an
    // answer for a value of the wrong type.
    if (plain.metaType() != QMetaType::fromType<bool>()) return std::nullopt;
    return !plain.toBool();
  }
  // KDE scales every animation's duration by this factor; 0 turns them off. Its portal sends
  // the configuration entry as text.
  if (plain.metaType() == QMetaType::fromType<bool>()) return std::nullopt;
  bool ok = false;
  const double factor = plain.toDouble(&ok);
  // The negated comparison refuses NaN as well as negative factors. Text "0" gives true, "0.5"
  // gives false, and "fast" gives nothing.
  if (!ok || !(factor >= 0)) return std::nullopt;
  return factor == 0;
}

void DesktopMotionPreference::read(std::size_t source) {
  QDBusMessage message = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Read"));
  message << kSettings[source].nameSpace << kSettings[source].key;
  // Counted before the call goes out and taken back in its finished handler, on success and on
  // error alike, so zero means that all reads started so far have been answered.
  ++readsPending_;
  auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(message, 3000), this);
  connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, source](QDBusPendingCallWatcher* call) {
    call->deleteLater();
    --readsPending_;
    const QDBusPendingReply<QDBusVariant> reply = *call;
    // A desktop without the setting answers with an error; a change announced meanwhile is newer.
    if (!reply.isError() && !off_[source]) {
      // May still be empty if the value isn't understood; the source then counts as unknown in the
      // check below.
      off_[source] = animationsOff(kSettings[source].nameSpace, kSettings[source].key, reply.argumentAt<0>().variant());
      apply();
    }
    // Waits for the last reply, since one desktop normally lacks the other's setting and a single
    // error says little.
    if (readsPending_ == 0 && !off_[0] && !off_[1]) sayUnreadableOnce();
  });
}

void DesktopMotionPreference::onSettingChanged(const QDBusMessage& message) {
  const QVariantList args = message.arguments();
  if (args.size() < 3) return;
  const auto source = sourceOf(args[0].toString(), args[1].toString());
  if (!source) return;
  // Overwrites whatever was known, so an announced value that isn't understood returns the source
  // to unknown.
  off_[*source] = animationsOff(args[0].toString(), args[1].toString(), args[2]);
  apply();
}

// An unknown source counts as animations on: with the first unknown and the second true, motion is
// reduced; with both unknown it is not.
void DesktopMotionPreference::apply() {
  // Either desktop's switch turned off is enough.
  accessibility_.setReduceMotion(off_[0].value_or(false) || off_[1].value_or(false));
}

void DesktopMotionPreference::sayUnreadableOnce() {
  if (saidUnreadable_) return;
  saidUnreadable_ = true;
  qInfo("The desktop's animation setting cannot be read: motion stays on (DUOVELLA_REDUCE_MOTION=1 reduces it).");
}

}  // namespace duovella
