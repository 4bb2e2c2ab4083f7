#include "platform/OpenGlRendererProbe.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>

namespace duovella {

std::optional<QString> OpenGlRendererProbe::rendererString() {
  QOpenGLContext context;
  if (!context.create()) return std::nullopt;
  QOffscreenSurface surface;
  surface.setFormat(context.format());
  surface.create();
  if (!surface.isValid() || !context.makeCurrent(&surface)) return std::nullopt;
  const auto* text = reinterpret_cast<const char*>(context.functions()->glGetString(GL_RENDERER));
  std::optional<QString> renderer;
  if (text) renderer = QString::fromUtf8(text);
  context.doneCurrent();
  return renderer;
}

}  // namespace duovella
