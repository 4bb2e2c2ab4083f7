/*
 * Drives the in-process background task scheduler with a hand-moved clock and a settable
 * lifecycle, so no test waits in real time. A submitted request turns into a launch only when its
 * earliest date has passed and the app is in the background. The fixture's handler keeps each
 * launched task and passes it to an optional hook, through which a test completes the task, sets
 * an expiration handler or submits again. The last test uses BackgroundTask alone, without a
 * scheduler.
 */
#include <gtest/gtest.h>

#include "platform/AppLifecycle.h"
#include "platform/AppRefreshTask.h"
#include "platform/InProcessBackgroundTaskScheduler.h"
#include "platform/testing/ManualClock.h"

namespace duovella {
namespace {

const QString kIdentifier = QStringLiteral("com.ruvo.duovella.app.refresh");

// The member order matters: clock_ and lifecycle_ are built before scheduler_, which takes them in
// its constructor. The handler is registered in the constructor body, when launched_ and onLaunch_
// exist too.
class InProcessSchedulerTest : public ::testing::Test {
 protected:
  InProcessSchedulerTest() : scheduler_(clock_, lifecycle_) {
    scheduler_.registerForTask(kIdentifier, [this](std::shared_ptr<BackgroundTask> task) {
      launched_.push_back(task);
      if (onLaunch_) onLaunch_(*task);
    });
  }

  void submitIn(double seconds) { ASSERT_TRUE(scheduler_.submit({kIdentifier, clock_.now().addingSeconds(seconds)})); }

  ManualClock clock_;
  AppLifecycle lifecycle_{ApplicationState::active};
  InProcessBackgroundTaskScheduler scheduler_;
  std::vector<std::shared_ptr<BackgroundTask>> launched_;
  std::function<void(BackgroundTask&)> onLaunch_;
};

TEST_F(InProcessSchedulerTest, RegistersAHandlerOncePerIdentifier) {
  int otherCalls = 0;
  // The second registration is refused and the first handler stays in place, as the launch further
  // down shows.
  EXPECT_FALSE(scheduler_.registerForTask(kIdentifier, [&](std::shared_ptr<BackgroundTask>) { ++otherCalls; }));
  lifecycle_.setApplicationState(ApplicationState::background);
  submitIn(0);
  clock_.advance(1);
  EXPECT_EQ(launched_.size(), 1u);
  EXPECT_EQ(otherCalls, 0);
}

TEST_F(InProcessSchedulerTest, RefusesRequestsWithoutAHandler) {
  EXPECT_FALSE(scheduler_.submit({QStringLiteral("unknown"), std::nullopt}));
}

TEST_F(InProcessSchedulerTest, RunsInTheBackgroundOnlyOnceTheEarliestDateHasPassed) {
  lifecycle_.setApplicationState(ApplicationState::background);
  submitIn(1200);
  // The date is a firm lower bound: nothing runs at 1199.9 s, and the task launches at 1200 s.
  clock_.advance(1199.9);
  EXPECT_TRUE(launched_.empty());
  clock_.advance(0.1);
  ASSERT_EQ(launched_.size(), 1u);
  EXPECT_NE(qobject_cast<AppRefreshTask*>(launched_[0].get()), nullptr);
  EXPECT_EQ(launched_[0]->identifier(), kIdentifier);
  EXPECT_FALSE(scheduler_.hasPendingRequest(kIdentifier));
}

TEST_F(InProcessSchedulerTest, WaitsForTheBackgroundWhenTheDateHasPassedInFront) {
  submitIn(1200);
  clock_.advance(5000);
  EXPECT_TRUE(launched_.empty());
  lifecycle_.setApplicationState(ApplicationState::inactive);
  clock_.advance(1);
  EXPECT_TRUE(launched_.empty());
  lifecycle_.setApplicationState(ApplicationState::background);
  // No time passes here. The request has been overdue since 1200 s, so entering the background is
  // enough to make it due at once.
  clock_.runDue();
  EXPECT_EQ(launched_.size(), 1u);
}

TEST_F(InProcessSchedulerTest, ANewerRequestTakesThePlaceOfTheOlder) {
  lifecycle_.setApplicationState(ApplicationState::background);
  submitIn(100);
  submitIn(1000);
  // The replaced request was due at 100 s, so an empty list at 999 s shows it is gone. The single
  // launch comes at 1000 s, and the further 5000 s bring no second one.
  clock_.advance(999);
  EXPECT_TRUE(launched_.empty());
  clock_.advance(1);
  clock_.advance(5000);
  EXPECT_EQ(launched_.size(), 1u);
}

TEST_F(InProcessSchedulerTest, ExpiresARunThatOutlastsItsBudget) {
  int expirations = 0;
  onLaunch_ = [&](BackgroundTask& task) {
    // The handler refers to the task by reference, which stays valid because launched_ holds a
    // shared pointer to it.
    task.setExpirationHandler([&expirations, &task]() {
      ++expirations;
      task.setTaskCompleted(false);
    });
  };
  QList<bool> completed;
  QObject::connect(&scheduler_, &InProcessBackgroundTaskScheduler::taskCompleted,
                   [&](const QString&, bool success) { completed << success; });
  lifecycle_.setApplicationState(ApplicationState::background);
  submitIn(0);
  clock_.runDue();
  ASSERT_EQ(launched_.size(), 1u);
  // The run began at the current time, so its budget ends at 29.9 + 0.1 = 30 s. The expiration
  // handler completes the task as failed, and that is reported once.
  clock_.advance(29.9);
  EXPECT_EQ(expirations, 0);
  clock_.advance(0.1);
  EXPECT_EQ(expirations, 1);
  EXPECT_TRUE(launched_[0]->isExpired());
  EXPECT_EQ(launched_[0]->completion(), false);
  EXPECT_EQ(completed, QList<bool>{false});
}

TEST_F(InProcessSchedulerTest, ACompletedRunNeverExpires) {
  int expirations = 0;
  onLaunch_ = [&](BackgroundTask& task) {
    task.setExpirationHandler([&]() { ++expirations; });
    task.setTaskCompleted(true);
    task.setTaskCompleted(false);  // ignored: the first completion counts
  };
  QList<bool> completed;
  QObject::connect(&scheduler_, &InProcessBackgroundTaskScheduler::taskCompleted,
                   [&](const QString&, bool success) { completed << success; });
  lifecycle_.setApplicationState(ApplicationState::background);
  submitIn(0);
  // Twice the 30 s budget, so an expiry still pending after completion would show up here.
  clock_.advance(60);
  EXPECT_EQ(expirations, 0);
  EXPECT_EQ(launched_[0]->completion(), true);
  EXPECT_EQ(completed, QList<bool>{true});
}

TEST_F(InProcessSchedulerTest, ARequestSubmittedDuringARunRunsAfterIt) {
  // The running request no longer takes up the pending place, so a submission from inside the
  // launch handler is kept as a new request and does not disturb the current run.
  onLaunch_ = [&](BackgroundTask&) { submitIn(1200); };
  lifecycle_.setApplicationState(ApplicationState::background);
  submitIn(0);
  clock_.runDue();
  ASSERT_EQ(launched_.size(), 1u);
  EXPECT_TRUE(scheduler_.hasPendingRequest(kIdentifier));
  launched_[0]->setTaskCompleted(true);
  clock_.advance(1200);
  EXPECT_EQ(launched_.size(), 2u);
}

TEST(BackgroundTaskTest, ExpirationRunsOnceAndNotAfterCompletion) {
  BackgroundTask expiring(QStringLiteral("a"));
  int runs = 0;
  expiring.setExpirationHandler([&]() { ++runs; });
  expiring.expire();
  expiring.expire();
  EXPECT_EQ(runs, 1);

  BackgroundTask finished(QStringLiteral("b"));
  finished.setExpirationHandler([&]() { ++runs; });
  finished.setTaskCompleted(true);
  // Completion closes the task to expiry: the handler is not called and isExpired() stays false.
  // The counter is shared with the first task, hence still 1.
  finished.expire();
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(finished.isExpired());
}

}  // namespace
}  // namespace duovella
