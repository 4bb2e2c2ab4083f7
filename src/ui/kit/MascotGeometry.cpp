/*
 * Turns a style, a mood and a size s into the measures of one mascot. Nearly every length is a
 * fraction of s, so the drawing scales as a whole; a few minimum widths and the one-point eye
 * insets do not. The style picks a shaped body or a round head, then ears or a tuft; the mood
 * picks the eyes, and both decide the mouth. Groups that don't apply keep their zero defaults, so
 * readers check hasHead, hasShapedBody, hasTuft, earKind and mouthKind first.
 */
#include "ui/kit/MascotGeometry.h"

#include <algorithm>

namespace duovella {

namespace {
using Style = MascotAvatarStyle::Value;
using Mood = StressMood::Value;

// Highlight placed at an offset from a centre, then turned about that centre.
MascotPart highlight(double cx, double cy, double w, double h, double dx, double dy, double degrees) {
  // For a cloud with s = 100, the centre (50, 53) and the offset (-8, -16) put the highlight's
  // middle at (42, 37) before the turn of -12 degrees swings it about (50, 53).
  return MascotPart::centred(cx + dx, cy + dy, w, h).turnedAbout(cx, cy, degrees);
}
}  // namespace

MascotGeometry MascotGeometry::make(MascotAvatarStyle style, StressMood mood, double s) {
  MascotGeometry g;
  g.size = s;
  g.style = MascotStyles::fromModel(style);
  g.mood = MascotStyles::fromModel(mood);
  const double c = s / 2;

  g.glow = MascotPart::centred(c, c + 0.04 * s, 1.18 * s, 1.18 * s);
  // The outer radius, 0.58 s, stays just inside the glow box's half width of 0.59 s, so the fade
  // ends before the ellipse's edge and no hard border shows.
  g.glowInnerRadius = 0.14 * s;
  g.glowOuterRadius = 0.58 * s;
  // The minimums keep rims visible on small mascots: 1.4 applies below s = 56, and the ear minimum
  // of 1.2 below s = 60.
  g.rimWidth = std::max(0.025 * s, 1.4);
  g.earRimWidth = std::max(0.02 * s, 1.2);

  switch (style.value()) {
    case Style::cloud: {
      g.hasShapedBody = true;
      const double cy = c + 0.03 * s;
      g.body = MascotPart::centred(c, cy, 0.94 * s, 0.76 * s);
      g.bodyHighlight = highlight(c, cy, 0.36 * s, 0.15 * s, -0.08 * s, -0.16 * s, -12);
      break;
    }
    case Style::star: {
      g.hasShapedBody = true;
      g.body = MascotPart::centred(c, c, 0.92 * s, 0.90 * s);
      g.bodyHighlight = highlight(c, c, 0.32 * s, 0.14 * s, -0.06 * s, -0.16 * s, -16);
      break;
    }
    // Bunny, kitty, bear and chick share the round head; its highlight scales with the diameter d
    // rather than with s.
    default: {
      g.hasHead = true;
      const bool bunny = style == MascotAvatarStyle::bunny;
      const double d = (bunny ? 0.74 : 0.76) * s;
      const double cy = c + (bunny ? 0.05 : 0.06) * s;
      g.head = MascotPart::centred(c, cy, d, d);
      g.headHighlight = highlight(c, cy, 0.52 * d, 0.24 * d, -0.08 * d, -0.25 * d, -14);
      break;
    }
  }

  switch (style.value()) {
    case Style::bunny: {
      g.earKind = EarKind::bunny;
      const double w = 0.24 * s, h = 0.50 * s;
      // Opposite angles mirror the ears. The left one turns clockwise, so its lower end swings
      // outwards.
      g.leftEar = MascotPart::centred(c - 0.28 * s, c + 0.05 * s, w, h, 22);
      g.rightEar = MascotPart::centred(c + 0.28 * s, c + 0.05 * s, w, h, -22);
      g.earInner = MascotPart::centred(w / 2, h / 2, 0.11 * s, 0.30 * s);
      break;
    }
    case Style::kitty: {
      g.earKind = EarKind::kitty;
      const double w = 0.28 * s;
      g.leftEar = MascotPart::centred(c - 0.22 * s, c - 0.22 * s, w, w, -20);
      g.rightEar = MascotPart::centred(c + 0.22 * s, c - 0.22 * s, w, w, 20);
      g.earInner = MascotPart::centred(w / 2, w / 2 + 0.02 * s, 0.15 * s, 0.15 * s);
      break;
    }
    case Style::bear: {
      g.earKind = EarKind::bear;
      const double w = 0.26 * s;
      g.leftEar = MascotPart::centred(c - 0.25 * s, c - 0.21 * s, w, w);
      g.rightEar = MascotPart::centred(c + 0.25 * s, c - 0.21 * s, w, w);
      g.earInner = MascotPart::centred(w / 2, w / 2, 0.13 * s, 0.13 * s);
      break;
    }
    default:
      break;
  }

  if (style == MascotAvatarStyle::chick) {
    g.hasTuft = true;
    // The feathers start above the head and reach into it; at s = 100 the left one spans about 5
    // to 27 before its turn, and the head begins at 18.
    const double cy = c - 0.34 * s;
    g.leftFeather = MascotPart::centred(c - 0.04 * s, cy, 0.11 * s, 0.22 * s, -22);
    g.rightFeather = MascotPart::centred(c + 0.04 * s, cy + 0.01 * s, 0.10 * s, 0.19 * s, 20);
  }

  g.faceOffsetY = (style == MascotAvatarStyle::star ? 0.03 : 0.05) * s;
  g.faceRowGap = 0.03 * s;
  g.eyeGap = 0.19 * s;
  switch (mood.value()) {
    case Mood::relaxed:
      g.eyeWidth = 0.11 * s;
      g.eyeHeight = std::max(0.04 * s, 2.2);
      break;
    case Mood::calm:
      g.eyeWidth = g.eyeHeight = 0.082 * s;
      break;
    case Mood::busy: {
      g.eyeWidth = g.eyeHeight = 0.092 * s;
      g.hasCatchLight = true;
      const double d = 0.035 * s;
      g.catchLight = MascotPart{1, 1, d, d, 0, d / 2, d / 2};
      break;
    }
    case Mood::needsHug: {
      g.eyeWidth = g.eyeHeight = 0.10 * s;
      g.hasCatchLight = true;
      const double d = 0.04 * s;
      // Puts the catch light one point from the eye's right edge; at s = 100 that is x = 10 - 4 -
      // 1 = 5.
      g.catchLight = MascotPart{g.eyeWidth - d - 1, 1, d, d, 0, d / 2, d / 2};
      break;
    }
  }
  g.blushGap = 0.29 * s;
  g.blushWidth = 0.13 * s;
  g.blushHeight = 0.065 * s;

  g.mouthOffsetY = -0.035 * s;
  // Tested before the mood, so a chick keeps its beak in every mood.
  if (style == MascotAvatarStyle::chick) {
    g.mouthKind = MouthKind::beak;
    g.mouthWidth = 0.12 * s;
    g.mouthHeight = 0.07 * s;
  } else if (mood == StressMood::busy) {
    g.mouthKind = MouthKind::capsule;
    g.mouthWidth = 0.085 * s;
    g.mouthHeight = std::max(0.04 * s, 2.0);
  } else if (mood == StressMood::needsHug) {
    g.mouthKind = MouthKind::text;
    g.mouthText = QStringLiteral("︵");
    g.mouthFontSize = 0.14 * s;
    g.mouthOffsetY += 0.025 * s;
  } else {
    g.mouthKind = MouthKind::text;
    g.mouthText = QStringLiteral("ω");
    g.mouthFontSize = 0.135 * s;
  }
  return g;
}

}  // namespace duovella
