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
  // no OpenGL context can be made. Without a graphics device the driver could use, OpenGL can only
  // be a software rasteriser: that is answered without loading a driver. Needs the QGuiApplication.
  static std::optional<QString> rendererString();
};

}  // namespace duovella
