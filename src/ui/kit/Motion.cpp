/*
 * Combines the platform's reduced-motion setting and the application's activity into one object
 * with a single change signal for both.
 */
#include "ui/kit/Motion.h"

#include "platform/Accessibility.h"
#include "platform/AppLifecycle.h"
#include "platform/Platform.h"
#include "ui/shell/UiContext.h"

namespace duovella {

Motion::Motion(Platform& platform, QObject* parent) : QObject(parent), platform_(platform) {
  if (platform.accessibility)
    connect(platform.accessibility, &Accessibility::reduceMotionChanged, this, &Motion::changed);
  if (platform.lifecycle) connect(platform.lifecycle, &AppLifecycle::applicationStateChanged, this, &Motion::changed);
}

Motion* Motion::create(QQmlEngine* engine, QJSEngine*) { return UiContext::partOf<Motion>(engine); }

// Without an accessibility service, motion is not reduced.
bool Motion::reduceMotion() const { return platform_.accessibility && platform_.accessibility->reduceMotion(); }

// Without a lifecycle service the scene counts as active, so a missing service doesn't report it
// as inactive.
bool Motion::sceneActive() const { return !platform_.lifecycle || platform_.lifecycle->isActive(); }

}  // namespace duovella
