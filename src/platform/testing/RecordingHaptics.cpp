#include "platform/testing/RecordingHaptics.h"

#include <algorithm>

namespace duovella {

void RecordingHaptics::impact(ImpactStyle style, double intensity) {
  events_.push_back(Event::impactOf(style, intensity));
}

void RecordingHaptics::notification(NotificationKind kind) { events_.push_back(Event::notificationOf(kind)); }

int RecordingHaptics::count(const Event& event) const {
  return static_cast<int>(std::count(events_.begin(), events_.end(), event));
}

}  // namespace duovella
