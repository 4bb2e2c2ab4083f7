// The visual kit and a few whole screens drawn by both renderers agree: the screenshot program
// renders the scenes twice (software offscreen, OpenGL on the X display in DUOVELLA_TEST_DISPLAY)
// and each pair is compared by areas, so that text anti-aliasing may differ but a missing fill,
// a card of the wrong colour or a background of another scheme fails. The pictures, and a diff
// picture of each pair that differs, stay in the build folder for a person to look at.

#include <gtest/gtest.h>

#include <QDir>
#include <cstdio>

#include "render/ScreenshotProgram.h"
#include "screen_support/ImageCompare.h"

namespace duovella::testing {
namespace {

struct Group {
  const char* name;    // the output folder's name
  const char* scenes;  // a regular expression over the screenshot program's scene names
  int expectedCount;   // scenes it must render, so that a renamed scene is not silently dropped
};

void PrintTo(const Group& group, std::ostream* out) { *out << group.name; }

const Group kGroups[] = {
    // Six styles × four moods at 40, 120 and 300 points, light and dark.
    {"mascots", "^kit-mascot-", 36},
    {"cards-and-aurora", "^kit-(glass-card|aurora)-", 14},
    {"screens",
     "^(setup-step[01]|gate-waiting)-(light|dark)-852$|^dashboard-partner-(light|dark)-852$|"
     "^settings-sheet-paired-(light|dark)$|^metric-detail-stress-(light|dark)$|"
     // Half-way through a tap's focus switch: tints, shadows and sizes changing on screen.
     "^dashboard-(focus-switching|toast)-(light|dark)-852$",
     16},
};

QString outputRoot() { return QStringLiteral(DUOVELLA_RENDER_OUTPUT); }

class RendererComparison : public ::testing::TestWithParam<Group> {};

TEST_P(RendererComparison, BothRenderersAgree) {
  const Group& group = GetParam();
  const QString display = qEnvironmentVariable("DUOVELLA_TEST_DISPLAY");
  if (display.isEmpty()) {
    GTEST_SKIP() << "no X display for the OpenGL renderer: DUOVELLA_TEST_DISPLAY is not set (scripts/test starts "
                    "an Xvfb and sets it)";
  }
  QDir root(outputRoot() + QLatin1Char('/') + QLatin1String(group.name));
  ASSERT_TRUE(!root.exists() || root.removeRecursively());
  ASSERT_TRUE(QDir().mkpath(root.path()));
  const QString scenes = QString::fromLatin1(group.scenes);

  // Both at once: they share nothing but the build.
  ScreenshotProgram software(root.filePath(QStringLiteral("software")), scenes);
  ScreenshotProgram opengl(root.filePath(QStringLiteral("opengl")), scenes, display);
  const QString softwareFailure = software.finish();
  const QString openglFailure = opengl.finish();
  ASSERT_TRUE(softwareFailure.isEmpty()) << softwareFailure.toStdString();
  ASSERT_TRUE(openglFailure.isEmpty()) << openglFailure.toStdString();

  // The program fails when the window fell back to another renderer; its report says what drew.
  EXPECT_TRUE(software.output().contains(QLatin1String("renderer: software\n"))) << software.output().toStdString();
  ASSERT_TRUE(opengl.output().contains(QLatin1String("renderer: opengl"))) << opengl.output().toStdString();

  const QStringList names = QDir(software.folder()).entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
  ASSERT_EQ(names.size(), group.expectedCount) << names.join(QLatin1Char(' ')).toStdString();
  ASSERT_EQ(QDir(opengl.folder()).entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name), names);

  QStringList differing;
  for (const QString& name : names) {
    const QString diff = root.filePath(QString(name).replace(QLatin1String(".png"), QLatin1String("-diff.png")));
    const ImageComparison result =
        ImageComparison::compareFiles(QDir(software.folder()).filePath(name), QDir(opengl.folder()).filePath(name),
                                      diff, ImageComparison::acrossRenderers());
    if (result.matches()) continue;
    differing.append(name);
    ADD_FAILURE() << name.toStdString() << " differs between software and OpenGL: " << result.summary().toStdString();
  }
  if (!differing.isEmpty()) {
    std::printf("%lld of %lld scenes differ; pictures and diffs in %s\n", qint64(differing.size()),
                qint64(names.size()), qUtf8Printable(root.absolutePath()));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, RendererComparison, ::testing::ValuesIn(kGroups), [](const ::testing::TestParamInfo<Group>& info) {
      return QString::fromLatin1(info.param.name).replace(QLatin1Char('-'), QLatin1Char('_')).toStdString();
    });

}  // namespace
}  // namespace duovella::testing
