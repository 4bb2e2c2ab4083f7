// The wheel and touchpad pull of the dashboard: what adds up, what starts a pull afresh, and when
// it asks for a refresh.

#include <gtest/gtest.h>

#include <QList>
#include <Qt>

#include "ui/dashboard/WheelPull.h"

namespace duovella {
namespace {

struct WheelEvent {
  double pixelDeltaY;
  double angleDeltaY;
  Qt::ScrollPhase phase;
  double at;
  bool atTop = true;
};

struct PullCase {
  const char* name;
  QList<WheelEvent> events;
  // The indexes of the events that ask for a refresh.
  QList<int> refreshes;
};

constexpr auto kNone = Qt::NoScrollPhase;
constexpr auto kBegin = Qt::ScrollBegin;
constexpr auto kUpdate = Qt::ScrollUpdate;
constexpr auto kEnd = Qt::ScrollEnd;
constexpr auto kMomentum = Qt::ScrollMomentum;

TEST(WheelPull, AddsUpPullsAtTheTopAndRefreshesPastTheThreshold) {
  const PullCase cases[] = {
      {"touchpad past the threshold",
       {{0, 0, kBegin, 10}, {30, 0, kUpdate, 10.01}, {30, 0, kUpdate, 10.02}, {5, 0, kUpdate, 10.03}},
       {3}},
      {"exactly the threshold is not past it", {{32, 0, kUpdate, 10}, {32, 0, kUpdate, 10.01}}, {}},
      // Points win over angles when a device reports both.
      {"points before angles", {{20, 480, kUpdate, 10}, {20, 480, kUpdate, 10.01}}, {}},
      {"three notches close together", {{0, 120, kNone, 10}, {0, 120, kNone, 10.2}, {0, 120, kNone, 10.4}}, {2}},
      {"notches further apart than the gap", {{0, 120, kNone, 10}, {0, 120, kNone, 10.31}, {0, 120, kNone, 10.62}}, {}},
      {"a pull starts afresh after refreshing",
       {{70, 0, kUpdate, 10}, {60, 0, kUpdate, 10.01}, {10, 0, kUpdate, 10.02}, {70, 0, kUpdate, 10.03}},
       {0, 2, 3}},
      {"away from the top nothing adds up",
       {{40, 0, kUpdate, 10, false}, {40, 0, kUpdate, 10.01, false}, {40, 0, kUpdate, 10.02}},
       {}},
      {"a push up starts afresh", {{40, 0, kUpdate, 10}, {-1, 0, kUpdate, 10.01}, {40, 0, kUpdate, 10.02}}, {}},
      {"a new gesture starts afresh", {{40, 0, kUpdate, 10}, {0, 0, kBegin, 10.01}, {40, 0, kUpdate, 10.02}}, {}},
      {"the glide after the fingers lift is no pull",
       {{40, 0, kUpdate, 10}, {0, 0, kEnd, 10.01}, {40, 0, kMomentum, 10.02}, {40, 0, kMomentum, 10.03}},
       {}},
  };
  for (const PullCase& c : cases) {
    SCOPED_TRACE(c.name);
    WheelPull pull;
    QList<int> refreshes;
    for (int i = 0; i < c.events.size(); ++i) {
      const WheelEvent& e = c.events[i];
      if (pull.add(e.pixelDeltaY, e.angleDeltaY, e.phase, e.at, e.atTop)) refreshes.append(i);
    }
    EXPECT_EQ(refreshes, c.refreshes);
  }
}

TEST(WheelPull, MomentumDoesNotEndThePullItFollows) {
  // A momentum event keeps the pull (only its own delta is ignored), so the fingers' next update adds on.
  WheelPull pull;
  EXPECT_FALSE(pull.add(40, 0, kUpdate, 10, true));
  EXPECT_FALSE(pull.add(40, 0, kMomentum, 10.01, true));
  EXPECT_DOUBLE_EQ(pull.pull(), 40);
  EXPECT_TRUE(pull.add(40, 0, kUpdate, 10.02, true));
  EXPECT_DOUBLE_EQ(pull.pull(), 0);
}

}  // namespace
}  // namespace duovella
