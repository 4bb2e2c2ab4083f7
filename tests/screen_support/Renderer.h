#pragma once
// The Qt Quick renderer a screen program draws with: chosen in the environment before the
// application starts, then checked on a window that drew a frame, so that a silent fall-back to
// another renderer fails instead of passing.

#include <QQuickWindow>
#include <QString>
#include <optional>

namespace duovella::testing {

enum class Renderer {
  // Qt Quick's software renderer, on the offscreen platform unless another one is set.
  software,
  // OpenGL on the xcb platform (Mesa under Xvfb on a machine without a GPU): needs DISPLAY.
  opengl,
};

// "software" or "opengl".
std::optional<Renderer> rendererNamed(const QString& name);
QString rendererName(Renderer renderer);

// Sets the platform, the renderer and fixed measures (96 dpi, device pixel ratio 1, the render loop
// on the GUI thread) so that both renderers draw the same pixels per point. Call before the
// QGuiApplication exists. Returns an error text when the renderer cannot run here.
QString prepareRenderer(Renderer renderer);

// Empty when `window`, which has drawn a frame, drew with `renderer`; else what it drew with.
QString rendererMismatch(QQuickWindow& window, Renderer renderer);

// The graphics API the window draws with, and for OpenGL the driver's renderer string.
QString describeGraphics(QQuickWindow& window);

}  // namespace duovella::testing
