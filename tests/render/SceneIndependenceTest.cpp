// A screenshot scene draws the same whether it runs alone or after other scenes in the same
// program: the pictures of a filtered run, of a full run and of the two renderers' runs are
// pictures of one state. Software renderer only, so it needs no display.

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "render/ScreenshotProgram.h"
#include "screen_support/ImageCompare.h"

namespace duovella::testing {
namespace {

// Scenes with floating mascots; the weather bars before them once left the real time of the
// first scenes in the animation clock, which moved every later float.
const char* const kTargets[] = {"metric-detail-stress-dark", "gate-waiting-dark-852"};
const char* const kBefore = "weather-bar-(refused|locating|both)-light";

TEST(SceneIndependence, ASceneDrawsAloneAsAfterOtherScenes) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  std::vector<std::unique_ptr<ScreenshotProgram>> alone;
  QStringList targets;
  for (const char* target : kTargets) {
    targets.append(QString::fromLatin1(target));
    alone.push_back(std::make_unique<ScreenshotProgram>(dir.filePath(QString::fromLatin1(target)),
                                                        QStringLiteral("^%1$").arg(QString::fromLatin1(target))));
  }
  ScreenshotProgram after(
      dir.filePath(QStringLiteral("after")),
      QStringLiteral("^(%1|%2)$").arg(QString::fromLatin1(kBefore), targets.join(QLatin1Char('|'))));
  for (auto& run : alone) {
    const QString failure = run->finish();
    ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
  }
  const QString failure = after.finish();
  ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
  ASSERT_EQ(QDir(after.folder()).entryList({QStringLiteral("*.png")}).size(), 3 + qsizetype(targets.size()));

  for (const QString& target : targets) {
    const QString name = target + QStringLiteral(".png");
    const ImageComparison result = ImageComparison::compareFiles(QDir(dir.filePath(target)).filePath(name),
                                                                 QDir(after.folder()).filePath(name), QString(), {});
    EXPECT_TRUE(result.matches()) << target.toStdString() << " alone and after " << kBefore << ": "
                                  << result.summary().toStdString();
  }
}

}  // namespace
}  // namespace duovella::testing
