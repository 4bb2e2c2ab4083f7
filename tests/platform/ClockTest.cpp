/*
 * Checks the manual clock that other tests use for time, and the Instant type it hands out. Delays
 * and sleeping coroutines wait in the clock until advance() moves past their due time, and each
 * then sees its own due time as now.
 */
#include <gtest/gtest.h>

#include <QObject>
#include <memory>

#include "platform/testing/ManualClock.h"

namespace duovella {
namespace {

TEST(ManualClock, RunsDueDelaysInOrderWithTheirOwnNow) {
  ManualClock clock(Instant::fromUnixSeconds(1000));
  QList<std::pair<int, double>> fired;
  clock.callAfter(5, nullptr, [&] { fired.append({5, clock.now().unixSeconds()}); });
  clock.callAfter(2, nullptr, [&] {
    fired.append({2, clock.now().unixSeconds()});
    clock.callAfter(1, nullptr, [&] { fired.append({3, clock.now().unixSeconds()}); });
  });
  clock.callAfter(2, nullptr, [&] { fired.append({22, clock.now().unixSeconds()}); });

  // Starting at 1000, both 2 s delays fire at 1002 in the order they were added. The first adds a
  // 1 s delay, due at 1003, which still falls inside this same advance. The 5 s delay waits for
  // 1005.
  clock.advance(4.999);
  ASSERT_EQ(fired.size(), 3);
  EXPECT_EQ(fired[0], std::make_pair(2, 1002.0));
  EXPECT_EQ(fired[1], std::make_pair(22, 1002.0));
  EXPECT_EQ(fired[2], std::make_pair(3, 1003.0));
  EXPECT_NEAR(clock.now().unixSeconds(), 1004.999, 1e-6);

  clock.advance(0.001);
  ASSERT_EQ(fired.size(), 4);
  EXPECT_EQ(fired[3].first, 5);
  EXPECT_EQ(clock.pendingCount(), 0);
}

TEST(ManualClock, DropsDelaysWhoseContextIsGone) {
  ManualClock clock;
  int calls = 0;
  auto context = std::make_unique<QObject>();
  clock.callAfter(1, context.get(), [&] { ++calls; });
  EXPECT_EQ(clock.pendingCount(), 1);
  // Destroying the context removes the delay at once, without waiting for its due time.
  context.reset();
  EXPECT_EQ(clock.pendingCount(), 0);
  clock.advance(2);
  EXPECT_EQ(calls, 0);
}

// Both parameters are references held across suspensions, so the clock and the list must outlive
// the coroutine.
QCoro::Task<void> sleepTwice(Clock& clock, QList<double>& wakes) {
  co_await clock.sleep(8);
  wakes.append(clock.now().unixSeconds());
  co_await clock.sleep(0.18);
  wakes.append(clock.now().unixSeconds());
}

TEST(ManualClock, SleepResumesCoroutinesWhenAdvanced) {
  ManualClock clock(Instant::fromUnixSeconds(0));
  QList<double> wakes;
  auto task = sleepTwice(clock, wakes);
  clock.advance(7.9);
  EXPECT_TRUE(wakes.isEmpty());
  clock.advance(0.1);
  ASSERT_EQ(wakes.size(), 1);
  EXPECT_DOUBLE_EQ(wakes[0], 8.0);
  // The second sleep starts at 8, when the first one ends, so it wakes at 8.18 although this call
  // moves the clock to 9.
  clock.advance(1);
  ASSERT_EQ(wakes.size(), 2);
  EXPECT_NEAR(wakes[1], 8.18, 1e-6);
}

TEST(Instant, ConvertsBetweenReferenceAndUnixSeconds) {
  const Instant instant = Instant::fromUnixSeconds(1714536000.5);
  // The difference is 736228800.5, so the half second is kept.
  EXPECT_DOUBLE_EQ(instant.referenceSeconds(), 1714536000.5 - 978307200.0);
  EXPECT_EQ(instant.toDateTime().toString(Qt::ISODateWithMs), QStringLiteral("2024-05-01T04:00:00.500Z"));
  EXPECT_EQ(Instant::fromDateTime(instant.toDateTime()), instant);
  EXPECT_LT(instant, instant.addingSeconds(0.001));
}

}  // namespace
}  // namespace duovella
