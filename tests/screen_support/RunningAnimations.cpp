/*
 * A depth-first walk from the root item collects the animations that are running and not paused,
 * each with a line of text that helps to find it in the QML. It works through class names and
 * properties looked up at run time, and the other functions filter or join its result.
 */
#include "screen_support/RunningAnimations.h"

#include <QSet>
#include <QStringList>

namespace duovella::testing {

namespace {

// The set of seen objects ensures that an object reachable by both child lists is visited and
// reported once.
void collect(QObject* object, QSet<QObject*>& seen, QList<RunningAnimation>& found) {
  if (!object || seen.contains(object)) return;
  seen.insert(object);
  if (object->inherits("QQuickAbstractAnimation")) {
    // A group's steps report nothing of their own; the group stands for them.
    if (object->property("running").toBool() && !object->property("paused").toBool()) {
      const QMetaObject* meta = object->metaObject();
      // A property the animation lacks reads as an invalid variant, which here becomes a null
      // target or, below, an empty name, and that part of the text is left out.
      QObject* target = object->property("target").value<QObject*>();
      QString what = QString::fromLatin1(meta->className());
      if (target) {
        what += QStringLiteral(" of ") + QString::fromLatin1(target->metaObject()->className());
        if (!target->objectName().isEmpty()) what += QLatin1Char(' ') + target->objectName();
      }
      const QString property = object->property("property").toString();
      if (!property.isEmpty()) what += QStringLiteral(" on ") + property;
      // The nearest ancestor with an object name gives the place; unnamed ones are skipped.
      QObject* owner = object->parent();
      while (owner && owner->objectName().isEmpty()) owner = owner->parent();
      if (owner) what += QStringLiteral(" in ") + owner->objectName();
      // Animation.Infinite reads as a negative count.
      found.append({object, object->property("loops").toInt() < 0, what});
    }
  }
  // An item's visual children need not be its QObject children, so both lists are followed.
  for (QObject* child : object->children()) collect(child, seen, found);
  if (auto* item = qobject_cast<QQuickItem*>(object)) {
    for (QQuickItem* child : item->childItems()) collect(child, seen, found);
  }
}

}  // namespace

QList<RunningAnimation> runningAnimations(QQuickItem* root) {
  QSet<QObject*> seen;
  QList<RunningAnimation> found;
  collect(root, seen, found);
  return found;
}

QList<RunningAnimation> repeatingAnimations(QQuickItem* root) {
  QList<RunningAnimation> repeating;
  for (const RunningAnimation& animation : runningAnimations(root)) {
    if (animation.repeats) repeating.append(animation);
  }
  return repeating;
}

QString describe(const QList<RunningAnimation>& animations) {
  QStringList lines;
  for (const RunningAnimation& animation : animations) lines.append(animation.description);
  return lines.join(QLatin1Char('\n'));
}

}  // namespace duovella::testing
