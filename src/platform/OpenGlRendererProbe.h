#pragma once
// Asks the machine's OpenGL which renderer draws: a throwaway context on an offscreen surface, read
// before any window exists, so the app can pick a Qt Quick renderer the machine can afford.

#include <QString>
#include <optional>

namespace duovella {

class OpenGlRendererProbe {
 public:
  OpenGlRendererProbe() = delete;

  // The GL_RENDERER string ("llvmpipe (LLVM 15.0.6, 256 bits)", "AMD Radeon …"), or nothing when
  // no OpenGL context can be made or there is no graphics device a driver could use (OpenGL could
  // then only be a software rasteriser, so no driver is loaded to learn that). Needs the
  // QGuiApplication.
  static std::optional<QString> rendererString();
};

}  // namespace duovella
