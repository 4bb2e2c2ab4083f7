/*
 * Checks that FirstFrame::after holds an action back until a window has drawn, runs it a single
 * time, and drops it when its context object is destroyed first. Both tests count frameSwapped
 * themselves and pump events until the count or the action shows up.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QQuickWindow>

#include "app/FirstFrame.h"
#include "support/EventLoop.h"

namespace duovella {
namespace {

using testing::pumpUntil;

TEST(FirstFrame, TheActionRunsOnceAfterTheFirstFrameAndNotForLaterOnes) {
  QQuickWindow window;
  window.resize(120, 80);
  int frames = 0;
  // Direct and connected before FirstFrame::after, so the count already includes the frame when
  // the action reads it.
  QObject::connect(
      &window, &QQuickWindow::frameSwapped, &window, [&] { ++frames; }, Qt::DirectConnection);
  QObject context;
  int runs = 0;
  int framesWhenRun = -1;
  FirstFrame::after(window, &context, [&] {
    ++runs;
    framesWhenRun = frames;
  });
  QCoreApplication::processEvents();
  EXPECT_EQ(runs, 0) << "no frame yet";

  window.show();
  ASSERT_TRUE(pumpUntil([&] { return runs == 1; }));
  EXPECT_GE(framesWhenRun, 1);
  window.update();
  ASSERT_TRUE(pumpUntil([&] { return frames >= 2; }));
  // Delivers a second run that might still be queued, so that the check below would see it.
  QCoreApplication::processEvents();
  EXPECT_EQ(runs, 1);
}

TEST(FirstFrame, NothingRunsOnceTheContextIsGone) {
  QQuickWindow window;
  window.resize(120, 80);
  int frames = 0;
  QObject::connect(
      &window, &QQuickWindow::frameSwapped, &window, [&] { ++frames; }, Qt::DirectConnection);
  int runs = 0;
  {
    QObject context;
    FirstFrame::after(window, &context, [&] { ++runs; });
  }
  // The context died before the window was shown, so this first frame finds nothing to run.
  window.show();
  ASSERT_TRUE(pumpUntil([&] { return frames >= 1; }));
  QCoreApplication::processEvents();
  EXPECT_EQ(runs, 0);
}

}  // namespace
}  // namespace duovella
