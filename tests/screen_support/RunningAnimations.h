#pragma once
// The Qt Quick animations under a screen that are moving right now (started and not paused), for
// tests that check what still moves on a screen at rest or while it is hidden.

#include <QList>
#include <QObject>
#include <QQuickItem>
#include <QString>

namespace duovella::testing {

struct RunningAnimation {
  QObject* animation = nullptr;
  // Loops for ever (a float, a pulse, a spinner) rather than ending by itself.
  bool repeats = false;
  // The animation's type and what it animates, for failure messages.
  QString description;
};

// Every top-level animation (not a step of a group) under `root` and its items that runs.
QList<RunningAnimation> runningAnimations(QQuickItem* root);
// Only those that repeat for ever.
QList<RunningAnimation> repeatingAnimations(QQuickItem* root);
// The descriptions, one a line.
QString describe(const QList<RunningAnimation>& animations);

}  // namespace duovella::testing
