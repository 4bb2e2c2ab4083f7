#pragma once
// Which Qt Quick renderer the app draws with: OpenGL on a real GPU, Qt Quick's software renderer
// where OpenGL is only a software rasteriser (which would redraw the whole window every frame on
// the processor) or missing; a renderer named in the environment always wins.

#include <QProcessEnvironment>
#include <QString>
#include <functional>
#include <optional>

namespace duovella {

class RendererChoice {
 public:
  enum class Renderer { openGl, software, fromEnvironment };

  // The GL renderer string, or nothing when there is no OpenGL or no graphics device for it.
  using GlRendererProbe = std::function<std::optional<QString>()>;

  RendererChoice() = delete;

  // True for Mesa's software rasterisers: llvmpipe, softpipe, swrast.
  static bool isSoftwareRasterizer(const QString& glRenderer);
  // The rule; `probe` runs only when the environment leaves the choice to the app.
  static Renderer choose(const QProcessEnvironment& environment, const GlRendererProbe& probe);
  // Chooses for this process and tells Qt Quick; call before the first window exists.
  static Renderer apply();
};

}  // namespace duovella
