#pragma once
// Every measure of a mascot drawing for one style, mood and size s, in points inside the s × s
// frame (origin at its top-left corner; parts may reach outside it). MascotPainter draws from it.

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QString>

#include "model/MascotAvatarStyle.h"
#include "model/Rgba.h"
#include "model/StressMood.h"
#include "ui/kit/MascotPart.h"
#include "ui/kit/MascotStyles.h"

namespace duovella {

// The drawing's fixed colours, the same for every style and scheme.
namespace MascotPalette {
inline constexpr Rgba faceInk{0.16, 0.17, 0.25, 1};
inline constexpr Rgba bunnyEarInner{0.98, 0.62, 0.76, 0.45};
inline constexpr Rgba kittyEarInner{0.98, 0.56, 0.66, 0.5};
inline constexpr Rgba bearEarInner{1, 1, 1, 0.6};
inline constexpr Rgba earRim{1, 1, 1, 0.88};
inline constexpr Rgba rim{1, 1, 1, 0.9};
inline constexpr Rgba headHighlight{1, 1, 1, 0.68};
inline constexpr Rgba cloudHighlight{1, 1, 1, 0.65};
inline constexpr Rgba starHighlight{1, 1, 1, 0.62};
inline constexpr Rgba featherLeft{0.99, 0.84, 0.25, 1};
inline constexpr Rgba featherRight{1.0, 0.90, 0.38, 1};
inline constexpr Rgba blush{0.98, 0.48, 0.62, 0.56};
inline constexpr Rgba beak{0.98, 0.56, 0.20, 1};
}  // namespace MascotPalette

struct MascotGeometry {
  Q_GADGET
  QML_VALUE_TYPE(mascotGeometry)
  Q_PROPERTY(double size MEMBER size)
  Q_PROPERTY(duovella::MascotStyles::Style style MEMBER style)
  Q_PROPERTY(duovella::MascotStyles::Mood mood MEMBER mood)
  Q_PROPERTY(double floatAmplitude MEMBER floatAmplitude)
  Q_PROPERTY(duovella::MascotPart glow MEMBER glow)
  Q_PROPERTY(double glowInnerRadius MEMBER glowInnerRadius)
  Q_PROPERTY(double glowOuterRadius MEMBER glowOuterRadius)
  Q_PROPERTY(double rimWidth MEMBER rimWidth)
  Q_PROPERTY(double earRimWidth MEMBER earRimWidth)
  Q_PROPERTY(bool hasShapedBody MEMBER hasShapedBody)
  Q_PROPERTY(duovella::MascotPart body MEMBER body)
  Q_PROPERTY(duovella::MascotPart bodyHighlight MEMBER bodyHighlight)
  Q_PROPERTY(bool hasHead MEMBER hasHead)
  Q_PROPERTY(duovella::MascotPart head MEMBER head)
  Q_PROPERTY(duovella::MascotPart headHighlight MEMBER headHighlight)
  Q_PROPERTY(EarKind earKind MEMBER earKind)
  Q_PROPERTY(duovella::MascotPart leftEar MEMBER leftEar)
  Q_PROPERTY(duovella::MascotPart rightEar MEMBER rightEar)
  Q_PROPERTY(duovella::MascotPart earInner MEMBER earInner)
  Q_PROPERTY(bool hasTuft MEMBER hasTuft)
  Q_PROPERTY(duovella::MascotPart leftFeather MEMBER leftFeather)
  Q_PROPERTY(duovella::MascotPart rightFeather MEMBER rightFeather)
  Q_PROPERTY(double faceOffsetY MEMBER faceOffsetY)
  Q_PROPERTY(double faceRowGap MEMBER faceRowGap)
  Q_PROPERTY(double eyeGap MEMBER eyeGap)
  Q_PROPERTY(double eyeWidth MEMBER eyeWidth)
  Q_PROPERTY(double eyeHeight MEMBER eyeHeight)
  Q_PROPERTY(bool hasCatchLight MEMBER hasCatchLight)
  Q_PROPERTY(duovella::MascotPart catchLight MEMBER catchLight)
  Q_PROPERTY(double blushGap MEMBER blushGap)
  Q_PROPERTY(double blushWidth MEMBER blushWidth)
  Q_PROPERTY(double blushHeight MEMBER blushHeight)
  Q_PROPERTY(MouthKind mouthKind MEMBER mouthKind)
  Q_PROPERTY(double mouthWidth MEMBER mouthWidth)
  Q_PROPERTY(double mouthHeight MEMBER mouthHeight)
  Q_PROPERTY(double mouthOffsetY MEMBER mouthOffsetY)
  Q_PROPERTY(QString mouthText MEMBER mouthText)
  Q_PROPERTY(double mouthFontSize MEMBER mouthFontSize)

 public:
  enum class EarKind { none, bunny, kitty, bear };
  Q_ENUM(EarKind)
  // A text glyph ("ω" or "︵"), a flat line or the chick's beak; text mouths size themselves.
  enum class MouthKind { text, capsule, beak };
  Q_ENUM(MouthKind)

  double size = 0;
  MascotStyles::Style style = MascotStyles::Cloud;
  MascotStyles::Mood mood = MascotStyles::Relaxed;
  double floatAmplitude = 2.8;

  MascotPart glow;
  // The glow's radial gradient runs from this radius (first stop) to the outer one (transparent).
  double glowInnerRadius = 0;
  double glowOuterRadius = 0;
  double rimWidth = 0;
  double earRimWidth = 0;

  // Cloud and star: an outlined body with a highlight.
  bool hasShapedBody = false;
  MascotPart body;
  MascotPart bodyHighlight;

  // Bunny, kitty, bear, chick: a round head with a highlight.
  bool hasHead = false;
  MascotPart head;
  MascotPart headHighlight;

  // The inner part is in the ear's own box.
  EarKind earKind = EarKind::none;
  MascotPart leftEar;
  MascotPart rightEar;
  MascotPart earInner;

  bool hasTuft = false;
  MascotPart leftFeather;
  MascotPart rightFeather;

  // The face is a centred column (eyes, blush, mouth) laid out by the view; these are its measures.
  double faceOffsetY = 0;
  double faceRowGap = 0;
  double eyeGap = 0;
  double eyeWidth = 0;
  double eyeHeight = 0;
  bool hasCatchLight = false;
  MascotPart catchLight;  // in the eye's own box
  double blushGap = 0;
  double blushWidth = 0;
  double blushHeight = 0;
  MouthKind mouthKind = MouthKind::text;
  double mouthWidth = 0;
  double mouthHeight = 0;
  double mouthOffsetY = 0;  // visual only, negative is up
  QString mouthText;
  double mouthFontSize = 0;

  static MascotGeometry make(MascotAvatarStyle style, StressMood mood, double size);
};

}  // namespace duovella
