/*
 * The choice of renderer is handed to Qt through environment variables, which Qt reads while it
 * starts and creates its first window. After a frame, the window is asked which graphics API it
 * really uses, and that answer is compared with the choice or put into words. Setting the
 * variables therefore comes first, and the checks make sense only on a window that has drawn.
 */
#include "screen_support/Renderer.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QSGRendererInterface>

namespace duovella::testing {

// The match is exact and case-sensitive: "OpenGL" and an empty name both give nullopt.
std::optional<Renderer> rendererNamed(const QString& name) {
  if (name == QLatin1String("software")) return Renderer::software;
  if (name == QLatin1String("opengl")) return Renderer::opengl;
  return std::nullopt;
}

QString rendererName(Renderer renderer) {
  return renderer == Renderer::opengl ? QStringLiteral("opengl") : QStringLiteral("software");
}

QString prepareRenderer(Renderer renderer) {
  // Points are logical pixels on both: no scaling by the screen, fonts at 96 dpi whatever the
  // display says.
  qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
  qputenv("QT_SCALE_FACTOR", "1");
  // Factors per screen would apply besides the global one, so an inherited value has to go.
  qunsetenv("QT_SCREEN_SCALE_FACTORS");
  qputenv("QT_FONT_DPI", "96");
  // Frames drawn on the GUI thread, when the fixture asks, with the fixture's animation driver.
  qputenv("QSG_RENDER_LOOP", "basic");
  if (renderer == Renderer::software) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
    return {};
  }
  // This return comes after the shared measures were set, so a caller that gets an error still has
  // a changed environment.
  if (qEnvironmentVariableIsEmpty("DISPLAY")) {
    return QStringLiteral("the OpenGL renderer needs an X display (DISPLAY is not set; run under Xvfb)");
  }
  // The offscreen platform has no OpenGL here and would fall back to software.
  qputenv("QT_QPA_PLATFORM", "xcb");
  // An inherited "software" value here would select the software renderer in spite of the OpenGL
  // setting on the next line.
  qunsetenv("QT_QUICK_BACKEND");
  qputenv("QSG_RHI_BACKEND", "opengl");
  return {};
}

namespace {
QString apiName(QSGRendererInterface::GraphicsApi api) {
  switch (api) {
    case QSGRendererInterface::Software:
      return QStringLiteral("software");
    case QSGRendererInterface::OpenGL:
      return QStringLiteral("opengl");
    case QSGRendererInterface::Vulkan:
      return QStringLiteral("vulkan");
    case QSGRendererInterface::Null:
      return QStringLiteral("null");
    default:
      // Other APIs appear by number, so that a mismatch message still tells them apart.
      return QStringLiteral("graphics API %1").arg(int(api));
  }
}

QSGRendererInterface::GraphicsApi apiOf(QQuickWindow& window) {
  QSGRendererInterface* renderer = window.rendererInterface();
  // Unknown equals neither renderer's API, so a window without a renderer interface is reported as
  // a mismatch.
  return renderer ? renderer->graphicsApi() : QSGRendererInterface::Unknown;
}
}  // namespace

QString rendererMismatch(QQuickWindow& window, Renderer renderer) {
  const auto expected = renderer == Renderer::opengl ? QSGRendererInterface::OpenGL : QSGRendererInterface::Software;
  const auto api = apiOf(window);
  if (api == expected) return {};
  return QStringLiteral("asked for %1, the window drew with %2").arg(rendererName(renderer), apiName(api));
}

QString describeGraphics(QQuickWindow& window) {
  const auto api = apiOf(window);
  QString text = apiName(api);
  if (api != QSGRendererInterface::OpenGL) return text;
  auto* context = static_cast<QOpenGLContext*>(
      window.rendererInterface()->getResource(&window, QSGRendererInterface::OpenGLContextResource));
  if (!context) return text;
  // glGetString needs a current context. If this one cannot be made current, the plain API name is
  // returned; if it can, it stays current afterwards.
  if (QOpenGLContext::currentContext() != context && !context->makeCurrent(&window)) return text;
  const auto* name = reinterpret_cast<const char*>(context->functions()->glGetString(GL_RENDERER));
  if (name) text += QStringLiteral(" (%1)").arg(QString::fromLatin1(name));
  return text;
}

}  // namespace duovella::testing
