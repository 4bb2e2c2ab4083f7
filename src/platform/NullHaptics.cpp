/*
 * Accepts haptic requests and drops them, whatever their style, intensity or kind.
 */
#include "platform/NullHaptics.h"

namespace duovella {

void NullHaptics::impact(ImpactStyle, double) {}

void NullHaptics::notification(NotificationKind) {}

}  // namespace duovella
