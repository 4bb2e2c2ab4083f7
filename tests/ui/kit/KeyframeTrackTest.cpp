// Spring keyframes: each segment springs on from where the previous one left off, value and
// velocity, and the track comes to rest on its last target; also as QML plays it.

#include <gtest/gtest.h>

#include <QQuickItem>
#include <cmath>

#include "screen_support/ScreenPhone.h"
#include "ui/kit/KeyframeTrack.h"
#include "ui/kit/SpringKeyframes.h"
#include "ui/kit/SpringTestSupport.h"

namespace duovella {
namespace {

using Keyframe = KeyframeTrack::Keyframe;

struct Track {
  const char* name;
  double initial;
  std::vector<Keyframe> keyframes;
};

// The care dock's press and the badge's two tracks.
const Track kDockTracks[] = {
    {"press", 1, {{0.91, 0.09, 0.5, 0.15}, {1.045, 0.15, 0.5, 0.3}, {1.0, 0.22, 0.5, 0}}},
    {"badge hop", 0, {{-8, 0.16, 0.5, 0.3}, {0, 0.24, 0.5, 0}}},
    {"badge scale", 1, {{1.16, 0.16, 0.5, 0.3}, {1.0, 0.24, 0.5, 0}}},
};

// The same track integrated step by step: one moving mass whose spring and target switch at each
// keyframe's start, so value and velocity carry over by themselves.
SpringMotion::State integrate(const Track& track, double time) {
  SpringMotion::State state{track.initial, 0};
  constexpr double h = 1e-5;
  double start = 0;
  for (size_t i = 0; i < track.keyframes.size(); ++i) {
    const Keyframe& k = track.keyframes[i];
    const bool last = i + 1 == track.keyframes.size();
    const double end = last ? time : std::min(time, start + k.duration);
    const SpringMotion spring = SpringMotion::withBounce(k.response, k.bounce);
    for (double t = start; t < end - h / 2; t += h)
      state = testing::oscillatorStep(state, spring.stiffness(), spring.damping(), k.target, h);
    start += k.duration;
    if (time <= start) break;
  }
  return state;
}

TEST(KeyframeTrackTest, SegmentsHandOverValueAndVelocity) {
  for (const Track& t : kDockTracks) {
    SCOPED_TRACE(t.name);
    const KeyframeTrack track(t.initial, t.keyframes);
    const double span = std::abs(t.keyframes.front().target - t.initial);
    // Continuous across every keyframe boundary.
    double boundary = 0;
    for (const Keyframe& k : t.keyframes) {
      boundary += k.duration;
      const SpringMotion::State before = track.at(boundary - 1e-7);
      const SpringMotion::State after = track.at(boundary + 1e-7);
      EXPECT_NEAR(before.value, after.value, 1e-5 * span) << "at " << boundary;
      EXPECT_NEAR(before.velocity, after.velocity, 1e-3 * span) << "at " << boundary;
    }
    // And the motion is the integrated one throughout, tail included.
    for (double time : {0.05, 0.09, 0.12, 0.16, 0.2, 0.3, 0.4, 0.46, 0.6}) {
      const SpringMotion::State expected = integrate(t, time);
      const SpringMotion::State got = track.at(time);
      EXPECT_NEAR(got.value, expected.value, 1e-5 * span) << "at " << time;
      EXPECT_NEAR(got.velocity, expected.velocity, 1e-3 * span) << "at " << time;
    }
  }
}

TEST(KeyframeTrackTest, TrackComesToRestOnItsLastTarget) {
  for (const Track& t : kDockTracks) {
    SCOPED_TRACE(t.name);
    const KeyframeTrack track(t.initial, t.keyframes);
    double span = 0;
    for (const Keyframe& k : t.keyframes) span = std::max(span, std::abs(k.target - t.initial));
    EXPECT_GE(track.duration(), track.keyframesDuration());
    // Within 0.1 % of the track's span from the moment it ends; exactly there afterwards.
    const double tolerance = SpringMotion::kSettleFraction * span;
    EXPECT_NEAR(track.at(track.duration() - 1e-6).value, t.initial, tolerance * 1.0001);
    EXPECT_EQ(track.at(track.duration()).value, t.initial);
    EXPECT_EQ(track.at(track.duration()).velocity, 0);
    EXPECT_EQ(track.at(track.duration() + 5).value, t.initial);
    EXPECT_EQ(track.at(0).value, t.initial);
  }
  // Without keyframes the track stays on its initial value.
  const KeyframeTrack empty(3, {});
  EXPECT_EQ(empty.at(0.2).value, 3);
  EXPECT_EQ(empty.duration(), 0);
}

TEST(KeyframeTrackTest, QmlPlaysATrackFromItsStartToRest) {
  testing::WarningCollector warnings;
  testing::ScreenPhone phone;
  ASSERT_TRUE(phone.load(QStringLiteral(R"QML(
import QtQuick
import Duovella
Item {
    objectName: "button"
    scale: press.value
    function tap() { play.restart() }
    SpringKeyframes {
        id: press
        objectName: "press"
        initialValue: 1
        keyframes: [{ target: 0.91, duration: 0.09, response: 0.5, bounce: 0.15 },
                    { target: 1.045, duration: 0.15, response: 0.5, bounce: 0.3 },
                    { target: 1.0, duration: 0.22, response: 0.5, bounce: 0 }]
    }
    SpringKeyframeAnimation { id: play; track: press }
})QML")));
  QQuickItem* button = phone.find("button");
  auto* press = button->findChild<SpringKeyframes*>("press");
  ASSERT_TRUE(press);
  const Track& reference = kDockTracks[0];
  const KeyframeTrack track(reference.initial, reference.keyframes);
  EXPECT_NEAR(press->duration(), track.duration(), 1e-12);
  EXPECT_EQ(button->scale(), 1);
  QMetaObject::invokeMethod(button, "tap");
  double lowest = 1;
  double highest = 1;
  for (int frame = 0; frame < 30; ++frame) {
    phone.advance(0.016);
    lowest = std::min(lowest, button->scale());
    highest = std::max(highest, button->scale());
    EXPECT_NEAR(button->scale(), track.at(press->time()).value, 1e-6);
  }
  // Down first, then up past 1, and back to rest.
  EXPECT_LT(lowest, 0.975);
  EXPECT_GT(highest, 1.005);
  phone.advance(1);
  EXPECT_EQ(button->scale(), 1);
  EXPECT_TRUE(warnings.take().isEmpty());
}

}  // namespace
}  // namespace duovella
