// A state reached while the app runs looks as a fresh start in it on both renderers: the
// screenshot program's "live-" scenes (scheme switched, style saved, focus moved and back) against
// their "fresh-" twins, drawn by the software renderer and by OpenGL.

#include <gtest/gtest.h>

#include <QDir>

#include "render/ScreenshotProgram.h"
#include "screen_support/ImageCompare.h"

namespace duovella::testing {
namespace {

// 6 scheme switches, 4 styles saved, 2 focus moves.
constexpr qsizetype kPairs = 12;

void expectLiveEqualsFresh(const ScreenshotProgram& program, const QDir& root) {
  const QStringList live = QDir(program.folder()).entryList({QStringLiteral("live-*.png")}, QDir::Files, QDir::Name);
  ASSERT_EQ(live.size(), kPairs) << live.join(QLatin1Char(' ')).toStdString();
  ImageComparison::Options sameRenderer;
  sameRenderer.tolerance = 4;
  for (const QString& name : live) {
    const QString fresh = QString(name).replace(0, 4, QStringLiteral("fresh"));
    const QString diff = root.filePath(program.renderer() + QLatin1Char('-') +
                                       QString(name).replace(QLatin1String(".png"), QLatin1String("-diff.png")));
    const ImageComparison result = ImageComparison::compareFiles(
        QDir(program.folder()).filePath(fresh), QDir(program.folder()).filePath(name), diff, sameRenderer);
    EXPECT_TRUE(result.matches()) << program.renderer().toStdString() << ": " << name.toStdString()
                                  << " differs from its fresh start: " << result.summary().toStdString() << " (in "
                                  << root.absolutePath().toStdString() << ")";
  }
}

TEST(LiveChangeRender, AStateReachedLiveLooksAsAFreshStartOnBothRenderers) {
  const QString display = qEnvironmentVariable("DUOVELLA_TEST_DISPLAY");
  if (display.isEmpty()) {
    GTEST_SKIP() << "no X display for the OpenGL renderer: DUOVELLA_TEST_DISPLAY is not set (scripts/test starts "
                    "an Xvfb and sets it)";
  }
  QDir root(QStringLiteral(DUOVELLA_RENDER_OUTPUT "/live"));
  ASSERT_TRUE(!root.exists() || root.removeRecursively());
  ASSERT_TRUE(QDir().mkpath(root.path()));
  const QString scenes = QStringLiteral("^(live|fresh)-");
  ScreenshotProgram software(root.filePath(QStringLiteral("software")), scenes);
  ScreenshotProgram opengl(root.filePath(QStringLiteral("opengl")), scenes, display);
  const QString softwareFailure = software.finish();
  const QString openglFailure = opengl.finish();
  ASSERT_TRUE(softwareFailure.isEmpty()) << softwareFailure.toStdString();
  ASSERT_TRUE(openglFailure.isEmpty()) << openglFailure.toStdString();
  ASSERT_TRUE(opengl.output().contains(QLatin1String("renderer: opengl"))) << opengl.output().toStdString();
  expectLiveEqualsFresh(software, root);
  expectLiveEqualsFresh(opengl, root);
}

}  // namespace
}  // namespace duovella::testing
