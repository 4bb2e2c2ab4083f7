// The mascot's face column: eyes, blush and mouth stacked with the design's gaps and centred where
// it puts them, the text mouths drawn from rounded bold faces and placed by their own ink.

#include <gtest/gtest.h>

#include "ui/kit/MascotFace.h"
#include "ui/kit/MascotGeometry.h"

namespace duovella {
namespace {

TEST(MascotFaceTest, TheColumnStacksEyesBlushAndMouthAroundTheFacesCentre) {
  struct Case {
    MascotAvatarStyle style;
    StressMood mood;
  };
  for (const Case& c :
       {Case{MascotAvatarStyle::bunny, StressMood::calm}, Case{MascotAvatarStyle::star, StressMood::needsHug},
        Case{MascotAvatarStyle::bear, StressMood::busy}, Case{MascotAvatarStyle::chick, StressMood::relaxed}}) {
    for (const double s : {40.0, 100.0, 300.0}) {
      SCOPED_TRACE(testing::Message() << c.style.rawValue().toStdString() << " " << c.mood.rawValue().toStdString()
                                      << " " << s);
      const MascotGeometry g = MascotGeometry::make(c.style, c.mood, s);
      const MascotFace face = MascotFace::layout(g);
      // Eyes on one row, 0.19 s apart, centred on the frame's vertical axis.
      EXPECT_NEAR(face.eyes[1].left() - face.eyes[0].right(), 0.19 * s, 1e-9);
      EXPECT_NEAR((face.eyes[0].left() + face.eyes[1].right()) / 2, s / 2, 1e-9);
      EXPECT_NEAR(face.blush[1].left() - face.blush[0].right(), 0.29 * s, 1e-9);
      // Rows 0.03 s apart; the mouth then moved up by its own offset.
      EXPECT_NEAR(face.blush[0].top() - face.eyes[0].bottom(), 0.03 * s, 1e-9);
      const double mouthRowTop = face.blush[0].bottom() + 0.03 * s;
      EXPECT_NEAR(face.mouth.top(), mouthRowTop + g.mouthOffsetY, 1e-9);
      EXPECT_NEAR(face.mouth.center().x(), s / 2, 1e-9);
      // The column (before the mouth's own move) is centred at the frame's centre moved down.
      EXPECT_NEAR((face.eyes[0].top() + mouthRowTop + face.mouth.height()) / 2, s / 2 + g.faceOffsetY, 1e-9);
    }
  }
}

TEST(MascotFaceTest, TextMouthsComeFromRoundedBoldFacesPlacedByTheirInk) {
  struct Case {
    StressMood mood;
    const char* family;
    int weight;
  };
  for (const Case& c : {Case{StressMood::calm, "Comfortaa", 700}, Case{StressMood::needsHug, "M PLUS 1", 800}}) {
    SCOPED_TRACE(c.family);
    const MascotGeometry g = MascotGeometry::make(MascotAvatarStyle::kitty, c.mood, 100);
    const MascotFace face = MascotFace::layout(g);
    EXPECT_EQ(face.mouthFamily, QString::fromLatin1(c.family));
    EXPECT_EQ(face.mouthWeight, c.weight);
    ASSERT_FALSE(face.mouthGlyph.isEmpty());
    // The box is the glyph's ink: its outline fills it exactly.
    const QRectF ink = face.mouthGlyph.boundingRect();
    EXPECT_NEAR(ink.left(), face.mouth.left(), 1e-6);
    EXPECT_NEAR(ink.top(), face.mouth.top(), 1e-6);
    EXPECT_NEAR(ink.width(), face.mouth.width(), 1e-6);
    EXPECT_NEAR(ink.height(), face.mouth.height(), 1e-6);
    // A glyph of 0.135 s or 0.14 s: its ink is a fraction of that size, never the line box.
    EXPECT_GT(ink.height(), 0.02 * 100);
    EXPECT_LT(ink.height(), g.mouthFontSize);
  }
}

}  // namespace
}  // namespace duovella
