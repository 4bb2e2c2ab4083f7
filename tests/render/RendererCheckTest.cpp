// The renderer check a screen program runs after its first frame: it names a fall-back instead of
// letting pictures of the wrong renderer pass.

#include <gtest/gtest.h>

#include <QQuickItem>
#include <QQuickWindow>

#include "screen_support/Renderer.h"

namespace duovella::testing {
namespace {

TEST(RendererCheck, AWindowOfTheSoftwareRendererIsNoOpenGLWindow) {
  // This program runs offscreen, where Qt Quick draws in software.
  QQuickWindow window;
  window.resize(40, 40);
  window.show();
  ASSERT_FALSE(window.grabWindow().isNull());
  EXPECT_EQ(rendererMismatch(window, Renderer::software), QString());
  EXPECT_EQ(rendererMismatch(window, Renderer::opengl),
            QStringLiteral("asked for opengl, the window drew with software"));
  EXPECT_EQ(describeGraphics(window), QStringLiteral("software"));
}

TEST(RendererCheck, RenderersByName) {
  EXPECT_EQ(rendererNamed(QStringLiteral("software")), Renderer::software);
  EXPECT_EQ(rendererNamed(QStringLiteral("opengl")), Renderer::opengl);
  EXPECT_EQ(rendererNamed(QStringLiteral("OpenGL")), std::nullopt);
  EXPECT_EQ(rendererNamed(QString()), std::nullopt);
}

}  // namespace
}  // namespace duovella::testing
