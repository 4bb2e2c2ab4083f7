#include "platform/OpenGlRendererProbe.h"

#include <QDir>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>

namespace duovella {

namespace {

// A DRM or NVIDIA device node exists (/dev/dri/renderD*, /dev/dri/card*, /dev/nvidia*).
bool hasGraphicsDevice() {
  const QStringList dri =
      QDir(QStringLiteral("/dev/dri"))
          .entryList({QStringLiteral("renderD*"), QStringLiteral("card*")}, QDir::System | QDir::Files);
  const QStringList nvidia =
      QDir(QStringLiteral("/dev")).entryList({QStringLiteral("nvidia[0-9]*")}, QDir::System | QDir::Files);
  return !dri.isEmpty() || !nvidia.isEmpty();
}

}  // namespace

std::optional<QString> OpenGlRendererProbe::rendererString() {
  // Making a context loads the whole driver (LLVM for llvmpipe): well over 100 ms for an answer
  // that without a device is known beforehand.
  if (!hasGraphicsDevice()) return std::nullopt;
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
