// The visual kit: every mascot style in every mood at the smallest, the dashboard's and the
// largest size, the glass card and the aurora of each style, light and dark.

#include "model/MascotAvatarStyle.h"
#include "model/StressMood.h"
#include "screenshots/Scenes.h"

namespace duovella::screenshots {

namespace {
QString schemeName(bool dark) { return dark ? QStringLiteral("dark") : QStringLiteral("light"); }

// Makes the hook that every scene but the emoji one runs before loading. The returned function
// owns its copy of dark, so it can be called long after the loop that asked for it.
std::function<void(testing::ScreenPhone&)> scheme(bool dark) {
  return
      [dark](testing::ScreenPhone& phone) { phone.ui().setColorScheme(dark ? ColorScheme::dark : ColorScheme::light); };
}

// One way to lay out the four moods. The first number is the mascot's edge; columns and spacing
// shape the grid, and width and height are the window, which has to be large enough for the grid
// and the names under the mascots.
struct MascotSize {
  int size;
  int columns;
  int spacing;
  int width;
  int height;
};
// The mascots of a row with their gaps need 2 × 120 + 40 = 280 of 600 points, 4 × 40 + 3 × 28 =
// 244 of 393, and 2 × 300 + 56 = 656 of 800. A larger size or gap needs this sum done again, or
// the centred grid runs out of the window on both sides.
constexpr MascotSize kMascotSizes[] = {{120, 2, 40, 600, 600}, {40, 4, 28, 393, 200}, {300, 2, 56, 800, 860}};

// The four moods of one style at one size, each over its name.
QString mascotGrid(const QString& style, const MascotSize& at) {
  // Each arg call fills the lowest marker still left, so the chain follows the numbers and not the
  // places in the text: for the first size %1 is the style, %2 becomes 2 columns, %3 size 120 and
  // %4 spacing 40. Swapping two calls would still load but draw a wrong grid. Animation is off, so
  // the moment of the grab doesn't change the picture.
  return QStringLiteral(R"QML(
import QtQuick
import Duovella
Rectangle {
    color: Theme.canvasBase
    Grid {
        anchors.centerIn: parent
        columns: %2
        spacing: %4
        Repeater {
            model: [{ mood: Mascot.Relaxed, name: "relaxed" }, { mood: Mascot.Calm, name: "calm" },
                    { mood: Mascot.Busy, name: "busy" }, { mood: Mascot.NeedsHug, name: "needsHug" }]
            Column {
                required property var modelData
                spacing: 18
                MascotCharacterView { anchors.horizontalCenter: parent.horizontalCenter; style: Mascot.styleOf("%1"); mood: modelData.mood; size: %3; animated: false }
                RoundedText { anchors.horizontalCenter: parent.horizontalCenter; text: modelData.name; color: Theme.inkSecondary }
            }
        }
    }
})QML")
      .arg(style)
      .arg(at.columns)
      .arg(at.size)
      .arg(at.spacing);
}

// For each scheme, every style gives four scenes (three sizes and the aurora) and one glass card
// scene follows; with n styles that makes 2 × (4n + 1), plus the emoji scene. That last one has no
// hook, so it is drawn once, in the scheme a new phone starts with.
std::vector<Scene> visualKitScenes() {
  std::vector<Scene> scenes;
  for (bool dark : {false, true}) {
    for (const auto& style : MascotAvatarStyle::allCases()) {
      // The raw value does two jobs: it is part of the file name, and the QML turns it back into a
      // style with Mascot.styleOf.
      const QString name = style.rawValue();
      // 120 points keeps the old file names; 40 and 300 are named by their size.
      for (const MascotSize& at : kMascotSizes) {
        // A style "bunny" gives "kit-mascot-bunny-dark" at 120 points and
        // "kit-mascot-bunny-40-dark" at 40. The second form chains its args because the size is a
        // number, while the call with several arguments at once takes only strings.
        const QString scene = at.size == 120
                                  ? QStringLiteral("kit-mascot-%1-%2").arg(name, schemeName(dark))
                                  : QStringLiteral("kit-mascot-%1-%2-%3").arg(name).arg(at.size).arg(schemeName(dark));
        scenes.push_back(Scene{scene, mascotGrid(name, at), at.width, at.height, scheme(dark), {}});
      }
      // %1 stands in five places and one arg call fills them all, so background, card tint, mascot
      // and both names belong to the same style.
      scenes.push_back(Scene{QStringLiteral("kit-aurora-%1-%2").arg(name, schemeName(dark)),
                             QStringLiteral(R"QML(
import QtQuick
import Duovella
Item {
    HealingAuroraBackground { anchors.fill: parent; avatarStyle: Mascot.styleOf("%1") }
    GlassCard {
        anchors.centerIn: parent
        width: parent.width - 36
        cornerRadius: 30
        padding: 16
        tintColor: Mascot.primaryTint(Mascot.styleOf("%1"))
        Column {
            spacing: 12
            MascotCharacterView { anchors.horizontalCenter: parent.horizontalCenter; style: Mascot.styleOf("%1"); mood: Mascot.Calm; size: 94; animated: false }
            RoundedText { anchors.horizontalCenter: parent.horizontalCenter; text: Mascot.characterName(Mascot.styleOf("%1")) + " · " + Mascot.themeColorName(Mascot.styleOf("%1")); font.pixelSize: 17; weight: Font.Bold }
            RoundedText { anchors.horizontalCenter: parent.horizontalCenter; text: "☁️ 🧋 ⚡️ 🌙 ⭐ ✨ 💞 ( ˶ˆ꒳ˆ˵ )"; font.pixelSize: 15; color: Theme.inkSecondary }
        }
    }
})QML")
                                 .arg(name),
                             393, 852, scheme(dark)});
    }
    // The same card with three paddings, each labelled with its own. The inner rectangle's colour
    // starts with its alpha, 0x33 or a fifth, so the glass shows through and the edge of the
    // padding can still be seen.
    scenes.push_back(Scene{QStringLiteral("kit-glass-card-%1").arg(schemeName(dark)), QStringLiteral(R"QML(
import QtQuick
import Duovella
Rectangle {
    color: Theme.canvasBase
    Column {
        anchors.centerIn: parent
        spacing: 28
        Repeater {
            model: [0, 16, 24]
            GlassCard {
                required property int modelData
                width: 300
                cornerRadius: 24
                padding: modelData
                tintColor: Mascot.primaryTint(Mascot.styleOf("bunny"))
                Rectangle { implicitHeight: 60; color: "#3398c4e0"; RoundedText { anchors.centerIn: parent; text: "padding " + modelData } }
            }
        }
    }
})QML"),
                           393, 500, scheme(dark)});
  }
  // Every emoji and kaomoji the screens show, in colour where the font has colour.
  scenes.push_back(Scene{QStringLiteral("kit-emoji"), QStringLiteral(R"QML(
import QtQuick
import Duovella
Rectangle {
    color: Theme.canvasBase
    Column {
        anchors.centerIn: parent
        spacing: 14
        Repeater {
            model: ["☁️ 🧋 ⚡️ 🌙 ⭐ ⭐️ ✨ 💧 🔋", "💗 💞 💕 💓 🌸 💖 🍓 ✅ 🫂 🪫", "☀️ ⛅️ ⛈️ ❄️ 🌤️ 🌧️ 🌫️ ✓ ↗",
                    "( ˶ˆ꒳ˆ˵ )  ( ˘ω˘ )♡", "( •̀ ω •́ )✧  ( ´•̥×•̥` )", "ω  ︵  已送出 ✓  配对成功！已与 TA 实时连接 💞"]
            RoundedText { required property string modelData; text: modelData; font.pixelSize: 24; weight: Font.Bold }
        }
    }
})QML"),
                         600, 420});
  return scenes;
}
}  // namespace

// Registers the scenes before main. The list of styles is therefore asked for during static
// initialisation, not when the pictures are drawn.
DUOVELLA_SCENES(visualKitScenes);

}  // namespace duovella::screenshots
