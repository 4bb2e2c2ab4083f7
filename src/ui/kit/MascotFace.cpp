#include "ui/kit/MascotFace.h"

#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>
#include <algorithm>

#include "ui/kit/UiFonts.h"

namespace duovella {

namespace {
struct Glyph {
  QPainterPath outline;  // at the origin's baseline
  QString family;
  int weight = 0;
};

// The outline of `text`'s first glyph at `pixelSize`, from `font` or the chain behind it.
Glyph glyphOf(const QString& text, QFont font, double pixelSize) {
  Glyph glyph;
  font.setPixelSize(std::max(1, int(std::lround(pixelSize))));
  QTextLayout layout(text, font);
  layout.beginLayout();
  layout.createLine();
  layout.endLayout();
  for (const QGlyphRun& run : layout.glyphRuns()) {
    if (run.glyphIndexes().isEmpty()) continue;
    QRawFont raw = run.rawFont();
    // Qt lays text out at whole pixels; the outline is taken at the exact size.
    raw.setPixelSize(std::max(pixelSize, 0.01));
    const QPainterPath outline = raw.pathForGlyph(run.glyphIndexes().constFirst());
    if (outline.isEmpty()) continue;
    glyph.outline = outline;
    glyph.family = raw.familyName();
    glyph.weight = raw.weight();
    break;
  }
  return glyph;
}
}  // namespace

QFont MascotFace::mouthFont(const QString& mouthText) {
  QFont font;
  // "ω" from the rounded Comfortaa; no rounded face has "︵", so the heaviest arc of M PLUS 1.
  const bool frown = mouthText == QStringLiteral("︵");
  font.setFamilies(QStringList{frown ? UiFonts::frownMouthFamily() : UiFonts::smileMouthFamily()} +
                   UiFonts::families());
  font.setWeight(frown ? QFont::ExtraBold : QFont::Bold);
  return font;
}

MascotFace MascotFace::layout(const MascotGeometry& g) {
  MascotFace face;
  QSizeF mouthSize(g.mouthWidth, g.mouthHeight);
  Glyph glyph;
  if (g.mouthKind == MascotGeometry::MouthKind::text) {
    glyph = glyphOf(g.mouthText, mouthFont(g.mouthText), g.mouthFontSize);
    mouthSize = glyph.outline.boundingRect().size();
  }
  // A centred column of eyes, blush and mouth, centred on the frame and moved down.
  const double columnHeight = g.eyeHeight + g.faceRowGap + g.blushHeight + g.faceRowGap + mouthSize.height();
  const double c = g.size / 2;
  double top = c + g.faceOffsetY - columnHeight / 2;

  const double eyeRow = 2 * g.eyeWidth + g.eyeGap;
  for (int i = 0; i < 2; ++i) {
    face.eyes[i] = QRectF(c - eyeRow / 2 + i * (g.eyeWidth + g.eyeGap), top, g.eyeWidth, g.eyeHeight);
    if (g.hasCatchLight) {
      face.catchLights[i] = QRectF(face.eyes[i].x() + g.catchLight.x, face.eyes[i].y() + g.catchLight.y,
                                   g.catchLight.width, g.catchLight.height);
    }
  }
  top += g.eyeHeight + g.faceRowGap;

  const double blushRow = 2 * g.blushWidth + g.blushGap;
  for (int i = 0; i < 2; ++i) {
    face.blush[i] = QRectF(c - blushRow / 2 + i * (g.blushWidth + g.blushGap), top, g.blushWidth, g.blushHeight);
  }
  top += g.blushHeight + g.faceRowGap;

  face.mouth = QRectF(c - mouthSize.width() / 2, top + g.mouthOffsetY, mouthSize.width(), mouthSize.height());
  if (!glyph.outline.isEmpty()) {
    face.mouthGlyph = glyph.outline.translated(face.mouth.topLeft() - glyph.outline.boundingRect().topLeft());
    face.mouthFamily = glyph.family;
    face.mouthWeight = glyph.weight;
  }
  return face;
}

}  // namespace duovella
