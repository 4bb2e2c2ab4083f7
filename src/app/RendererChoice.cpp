/*
 * Decides the renderer in two steps: the environment is checked first, then the probed GL renderer
 * string. apply() feeds the real environment and probe into choose(), which changes no Qt state
 * and so can be run with made-up inputs.
 */
#include "app/RendererChoice.h"

#include <QQuickWindow>
#include <QRegularExpression>
#include <QSGRendererInterface>

#include "platform/OpenGlRendererProbe.h"

namespace duovella {

bool RendererChoice::isSoftwareRasterizer(const QString& glRenderer) {
  // Whole words in any case: "LLVMPIPE (256 bits)" matches, "swrast2" does not.
  static const QRegularExpression softwareRasterizer(QStringLiteral("\\b(llvmpipe|softpipe|swrast)\\b"),
                                                     QRegularExpression::CaseInsensitiveOption);
  return softwareRasterizer.match(glRenderer).hasMatch();
}

RendererChoice::Renderer RendererChoice::choose(const QProcessEnvironment& environment, const GlRendererProbe& probe) {
  for (const char* name : {"QT_QUICK_BACKEND", "QSG_RHI_BACKEND"}) {
    // A variable set to an empty text counts as unset.
    if (!environment.value(QString::fromLatin1(name)).isEmpty()) return Renderer::fromEnvironment;
  }
  // An empty probe function is treated like a missing OpenGL and gives software.
  const std::optional<QString> glRenderer = probe ? probe() : std::nullopt;
  if (!glRenderer || isSoftwareRasterizer(*glRenderer)) return Renderer::software;
  return Renderer::openGl;
}

RendererChoice::Renderer RendererChoice::apply() {
  const Renderer renderer = choose(QProcessEnvironment::systemEnvironment(), &OpenGlRendererProbe::rendererString);
  switch (renderer) {
    case Renderer::openGl:
      QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
      break;
    case Renderer::software:
      QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
      break;
    // With no API set here, Qt Quick follows the variables itself.
    case Renderer::fromEnvironment:
      break;
  }
  return renderer;
}

}  // namespace duovella
