/*
 * Runs RendererChoice::choose over a table of environments and OpenGL renderer names and compares
 * the renderer it picks. The OpenGL lookup is passed in as a callback, so the test supplies the
 * name without a graphics driver and can see whether it was asked for at all.
 */
#include <gtest/gtest.h>

#include "app/RendererChoice.h"

namespace duovella {
namespace {

using Renderer = RendererChoice::Renderer;

// Built from nothing rather than from the system environment, so variables set on the test machine
// cannot decide a case.
QProcessEnvironment environmentWith(const QList<std::pair<QString, QString>>& values) {
  QProcessEnvironment environment;
  for (const auto& [name, value] : values) environment.insert(name, value);
  return environment;
}

TEST(RendererChoice, PicksByTheGlRendererUnlessTheEnvironmentNamesOne) {
  struct Case {
    const char* name;
    QList<std::pair<QString, QString>> environment;
    // What the probe reports; nullopt stands for a machine where no OpenGL is available.
    std::optional<QString> glRenderer;
    Renderer expected;
    bool probed;
  };
  // The software names are found anywhere in the text and in either case. The AMD name contains
  // "LLVM 15.0.6" and must still give openGl, so looking for "llvm" alone would be too wide.
  const std::vector<Case> cases = {
      {"llvmpipe", {}, QStringLiteral("llvmpipe (LLVM 15.0.6, 256 bits)"), Renderer::software, true},
      {"softpipe", {}, QStringLiteral("softpipe"), Renderer::software, true},
      {"swrast", {}, QStringLiteral("Mesa X11 swrast"), Renderer::software, true},
      {"upper case", {}, QStringLiteral("LLVMPIPE"), Renderer::software, true},
      {"older Mesa", {}, QStringLiteral("Gallium 0.4 on llvmpipe (LLVM 3.4, 256 bits)"), Renderer::software, true},
      {"a GPU",
       {},
       QStringLiteral("AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)"),
       Renderer::openGl,
       true},
      {"another GPU", {}, QStringLiteral("Mesa Intel(R) UHD Graphics 620 (KBL GT2)"), Renderer::openGl, true},
      {"no OpenGL", {}, std::nullopt, Renderer::software, true},
      {"software asked for",
       {{"QT_QUICK_BACKEND", "software"}},
       QStringLiteral("AMD Radeon"),
       Renderer::fromEnvironment,
       false},
      {"OpenGL asked for",
       {{"QSG_RHI_BACKEND", "opengl"}},
       QStringLiteral("llvmpipe"),
       Renderer::fromEnvironment,
       false},
      {"an empty value names nothing",
       {{"QT_QUICK_BACKEND", ""}},
       QStringLiteral("llvmpipe"),
       Renderer::software,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Fresh for each case, so a probe made by an earlier one does not count.
    bool probed = false;
    const Renderer chosen = RendererChoice::choose(environmentWith(c.environment), [&] {
      probed = true;
      return c.glRenderer;
    });
    EXPECT_EQ(chosen, c.expected);
    // The probe makes an OpenGL context: not worth it when the environment decides.
    EXPECT_EQ(probed, c.probed);
  }
}

}  // namespace
}  // namespace duovella
