/*
 * Checks a notification center that passes a posted name and optional object to the callbacks
 * observing that name. The tests read their results straight after post, without pumping an event
 * loop, so delivery has to be synchronous. An observation lasts until its context object is
 * destroyed or its connection is cut.
 */
#include <gtest/gtest.h>

#include <QObject>
#include <memory>

#include "platform/InAppNotifications.h"

namespace duovella {
namespace {

TEST(InAppNotificationsTest, DeliversOnlyTheObservedNameWithItsObject) {
  InAppNotifications center;
  QObject observer;
  QStringList seen;
  center.observe(QStringLiteral("duovella.didTriggerQuickCareFromWrist"), &observer,
                 [&](const QVariant& object) { seen << object.toString(); });

  center.post(QStringLiteral("other"), QStringLiteral("ignored"));
  center.post(QStringLiteral("duovella.didTriggerQuickCareFromWrist"), QStringLiteral("receipt"));
  // A post without an object still reaches the observer, and its value reads as an empty string.
  center.post(QStringLiteral("duovella.didTriggerQuickCareFromWrist"));

  EXPECT_EQ(seen, (QStringList{QStringLiteral("receipt"), QString()}));
}

TEST(InAppNotificationsTest, StopsDeliveringWhenTheObserverGoesOrDisconnects) {
  InAppNotifications center;
  int first = 0;
  int second = 0;
  auto observer = std::make_unique<QObject>();
  center.observe(QStringLiteral("n"), observer.get(), [&](const QVariant&) { ++first; });
  QObject other;
  const auto connection = center.observe(QStringLiteral("n"), &other, [&](const QVariant&) { ++second; });

  center.post(QStringLiteral("n"));
  // The two observations end in different ways, one through its context object and one through the
  // returned connection. The second post must therefore leave both counts at 1.
  observer.reset();
  QObject::disconnect(connection);
  center.post(QStringLiteral("n"));

  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
}

TEST(InAppNotificationsTest, ObserversRunInTheOrderTheyStartedObserving) {
  InAppNotifications center;
  QObject context;
  QStringList order;
  center.observe(QStringLiteral("n"), &context, [&](const QVariant&) { order << QStringLiteral("a"); });
  center.observe(QStringLiteral("n"), &context, [&](const QVariant&) { order << QStringLiteral("b"); });
  center.post(QStringLiteral("n"));
  EXPECT_EQ(order, (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
}

}  // namespace
}  // namespace duovella
