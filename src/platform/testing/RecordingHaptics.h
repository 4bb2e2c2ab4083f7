#pragma once
// Haptics for tests: remembers every request in order so tests can assert what was played.

#include <vector>

#include "platform/Haptics.h"

namespace duovella {

class RecordingHaptics : public Haptics {
 public:
  struct Event {
    enum class Kind { impact, notification };
    Kind kind = Kind::impact;
    ImpactStyle style = ImpactStyle::light;
    double intensity = 0;
    NotificationKind notificationKind = NotificationKind::success;

    static Event impactOf(ImpactStyle style, double intensity = kDefaultIntensity) {
      return Event{Kind::impact, style, intensity, NotificationKind::success};
    }
    static Event notificationOf(NotificationKind kind) {
      return Event{Kind::notification, ImpactStyle::light, 0, kind};
    }
    bool operator==(const Event&) const = default;
  };

  void impact(ImpactStyle style, double intensity = kDefaultIntensity) override;
  void notification(NotificationKind kind) override;

  const std::vector<Event>& events() const { return events_; }
  int count(const Event& event) const;
  void clear() { events_.clear(); }

 private:
  std::vector<Event> events_;
};

}  // namespace duovella
