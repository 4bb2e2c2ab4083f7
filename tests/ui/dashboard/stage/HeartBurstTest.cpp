// Heart bursts: the two recipes, their identity and equality, the element poses, and the list of
// one mascot's bursts keyed by id.

#include <gtest/gtest.h>

#include <QSignalSpy>

#include "ui/dashboard/stage/DashboardHeartBursts.h"
#include "ui/dashboard/stage/PokeHeartBurst.h"

namespace duovella {
namespace {

// Checks the burst value type first and then the list model that holds it. A burst is a set of
// parallel lists, where one index describes one element's symbol, offset, height and size.
// Construction gives each burst a fresh id that copies keep; the model returns that id as text
// when it adds a burst, and the caller passes the text back to remove it.
TEST(HeartBurst, PokeRecipeHasSevenAlignedElements) {
  const PokeHeartBurst burst;
  EXPECT_EQ(burst.symbols, (QStringList{"💗", "💞", "💕", "✨", "💓", "🌸", "💖"}));
  EXPECT_EQ(burst.offsetsX, (QList<double>{-54, -32, -14, 0, 18, 36, 56}));
  EXPECT_EQ(burst.travelHeights, (QList<double>{92, 118, 134, 146, 126, 108, 88}));
  EXPECT_EQ(burst.sizes, (QList<double>{17, 21, 24, 28, 22, 19, 16}));
  EXPECT_FALSE(burst.id.isNull());
  // Element 0 starts 9.72 points left of the centre and ends 54 left, 92 up.
  EXPECT_NEAR(burst.startOffsetsX()[0], -9.72, 1e-9);
  // Y grows downwards, so a travel height of 92 becomes an end offset of -92.
  EXPECT_EQ(burst.endOffsetsY()[0], -92);
  // Each element waits 35 ms longer than the one before it; the last starts at 6 × 35 = 210 ms.
  EXPECT_EQ(burst.delaysMs(), (QList<int>{0, 35, 70, 105, 140, 175, 210}));
  EXPECT_EQ(PokeHeartBurst::startOffsetY(), -6);
}

TEST(HeartBurst, CatchRecipePutsTheGestureInTheMiddle) {
  const PokeHeartBurst burst = PokeHeartBurst::compactCatch(QStringLiteral(u"\u26A1\uFE0F"));
  EXPECT_EQ(burst.symbols, (QStringList{"💗", QStringLiteral(u"\u26A1\uFE0F"), "✨"}));
  EXPECT_EQ(burst.offsetsX, (QList<double>{-30, 0, 30}));
  EXPECT_EQ(burst.travelHeights, (QList<double>{62, 82, 58}));
  EXPECT_EQ(burst.sizes, (QList<double>{17, 22, 16}));
  EXPECT_EQ(burst.count(), 3);
}

TEST(HeartBurst, EqualityIsByIdentityAndContent) {
  const PokeHeartBurst burst;
  const PokeHeartBurst copy = burst;
  EXPECT_EQ(copy, burst);
  // Both have the same default content, so only their ids can make them differ.
  EXPECT_NE(PokeHeartBurst(), PokeHeartBurst());
  EXPECT_NE(PokeHeartBurst::compactCatch("🌙"), PokeHeartBurst::compactCatch("🌙"));
  PokeHeartBurst changed = burst;
  // The copy still has the same id, so this one size, 16 before, must be enough to break equality.
  changed.sizes[6] = 17;
  EXPECT_NE(changed, burst);
}

TEST(HeartBurstList, BurstsLeaveByTheirOwnIdOnly) {
  DashboardHeartBursts list;
  QSignalSpy counts(&list, &DashboardHeartBursts::countChanged);
  const QString first = list.appendPoke();
  const QString second = list.appendPoke();
  ASSERT_NE(first, second);
  EXPECT_EQ(list.count(), 2);
  EXPECT_EQ(list.data(list.index(1), DashboardHeartBursts::BurstIdRole).toString(), second);
  EXPECT_EQ(list.data(list.index(1), DashboardHeartBursts::BurstRole).value<PokeHeartBurst>(), list.bursts()[1]);

  list.removeById(first);
  ASSERT_EQ(list.count(), 1);
  EXPECT_EQ(list.bursts()[0].idText(), second);
  // A burst already gone (replaced by a catch, or removed) is a no-op.
  list.removeById(first);
  EXPECT_EQ(list.count(), 1);

  // The catch drops whatever is in the list and leaves a single burst under a new id.
  const QString caught = list.replaceWithCatch(QStringLiteral("🧋"));
  ASSERT_EQ(list.count(), 1);
  EXPECT_EQ(list.bursts()[0].idText(), caught);
  EXPECT_EQ(list.bursts()[0].symbols[1], QStringLiteral("🧋"));
  // The catch already removed this burst, so a late removal under the old id must leave the catch
  // in place.
  list.removeById(second);
  EXPECT_EQ(list.count(), 1);
  list.removeById(caught);
  EXPECT_EQ(list.count(), 0);
  // Two additions, one replacement and two effective removals make five; the lower bound leaves
  // room for a replacement that signals more than once.
  EXPECT_GE(counts.count(), 5);
}

}  // namespace
}  // namespace duovella
