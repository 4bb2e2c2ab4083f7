// The cell comparison: what it lets through (anti-aliasing inside a cell, a share of text cells)
// and what it catches (a missing fill, a colour shift, another size), and where it says they differ.

#include <gtest/gtest.h>

#include <QPainter>
#include <QTemporaryDir>

#include "screen_support/ImageCompare.h"

namespace duovella::testing {
namespace {

QImage canvas(QColor color = QColor(0xf6, 0xf7, 0xfb)) {
  QImage image(200, 120, QImage::Format_ARGB32_Premultiplied);
  image.fill(color);
  return image;
}

QImage withCard(QColor fill) {
  QImage image = canvas();
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(Qt::white, 3));
  painter.setBrush(fill);
  painter.drawRoundedRect(QRectF(40, 30, 96, 56), 18, 18);
  return image;
}

TEST(ImageComparison, PicturesThatAgreeMatch) {
  struct Case {
    const char* name;
    QImage expected;
    QImage actual;
    ImageComparison::Options options;
  };
  QImage shifted = canvas();
  QImage textLike = canvas();
  {
    // The same stroke one pixel over, as another rasteriser may place an edge.
    QPainter a(&textLike);
    a.fillRect(QRect(20, 20, 1, 8), QColor(40, 40, 60));
    QPainter b(&shifted);
    b.fillRect(QRect(21, 20, 1, 8), QColor(40, 40, 60));
  }
  QImage fewCellsOff = canvas();
  QPainter(&fewCellsOff).fillRect(QRect(0, 0, 16, 8), Qt::black);  // 2 of 375 cells
  const Case cases[] = {
      {"identical", withCard(QColor(0xa8, 0xe6, 0xcf)), withCard(QColor(0xa8, 0xe6, 0xcf)), {}},
      {"within the colour tolerance", withCard(QColor(0xa8, 0xe6, 0xcf)), withCard(QColor(0xb2, 0xe0, 0xc6)), {}},
      {"an edge one pixel over inside a cell", textLike, shifted, {}},
      {"a few cells within the allowed share", canvas(), fewCellsOff, {.allowedShare = 0.01}},
  };
  for (const Case& c : cases) {
    const ImageComparison result = ImageComparison::compare(c.expected, c.actual, c.options);
    EXPECT_TRUE(result.matches()) << c.name << ": " << result.summary().toStdString();
  }
}

// Light text on a dark card, bold or drawn thinner, as the two renderers draw the same label.
QImage withLabel(double strokeOpacity) {
  QImage image = canvas(QColor(0x15, 0x18, 0x26));
  QPainter painter(&image);
  QFont font;
  font.setPixelSize(15);
  font.setBold(true);
  painter.setFont(font);
  painter.setPen(QColor(0xe8, 0xea, 0xf2));
  painter.setOpacity(strokeOpacity);
  painter.drawText(QRect(10, 40, 180, 30), Qt::AlignCenter, QStringLiteral("或者：输入对方的专属码"));
  return image;
}

TEST(ImageComparison, AcrossRenderersTextMayBeThinnerButFillsMayNotChange) {
  const ImageComparison text =
      ImageComparison::compare(withLabel(1), withLabel(0.88), ImageComparison::acrossRenderers());
  EXPECT_TRUE(text.matches()) << text.summary().toStdString();
  // The same pictures fail where every cell is held to the small tolerance.
  EXPECT_FALSE(ImageComparison::compare(withLabel(1), withLabel(0.88)).matches());

  const ImageComparison fill = ImageComparison::compare(
      withCard(QColor(0xa8, 0xe6, 0xcf)), withCard(QColor(0xb8, 0xe6, 0xcf)), ImageComparison::acrossRenderers());
  EXPECT_FALSE(fill.matches()) << "a card's fill 16 levels off";
  EXPECT_EQ(fill.differingDetailCells(), 0);
}

TEST(ImageComparison, CatchesAMissingFillAndSaysWhere) {
  // A card drawn with its rim only, as a renderer that drops a gradient fill shows it.
  const ImageComparison result = ImageComparison::compare(withCard(QColor(0xa8, 0xe6, 0xcf)), withCard(Qt::transparent),
                                                          ImageComparison::acrossRenderers());
  ASSERT_FALSE(result.matches());
  ASSERT_FALSE(result.regions().isEmpty());
  const ImageComparison::Region& region = result.regions().constFirst();
  // The fill lies inside the rim: the region stays within the card's cells and covers most of it.
  EXPECT_TRUE(QRect(40, 24, 96, 64).contains(region.box)) << result.summary().toStdString();
  EXPECT_GT(region.box.width(), 70);
  EXPECT_GT(region.box.height(), 30);
  EXPECT_EQ(region.expected, QColor(0xa8, 0xe6, 0xcf));
  EXPECT_EQ(region.actual, QColor(0xf6, 0xf7, 0xfb));
  EXPECT_GT(result.differingShare(), 0.05);
  EXPECT_TRUE(result.summary().contains(QStringLiteral("#a8e6cf expected, #f6f7fb actual")))
      << result.summary().toStdString();
}

TEST(ImageComparison, CatchesWhatSmallCellsAndOneChannelShow) {
  struct Case {
    const char* name;
    QImage actual;
    int worst;
  };
  QImage blueShift = canvas(QColor(0xf6, 0xf7, 0xfb - 20));
  QImage darkCell = canvas();
  QPainter(&darkCell).fillRect(QRect(192, 112, 8, 8), QColor(0x15, 0x18, 0x26));  // the last cell only
  QImage transparent = canvas(Qt::transparent);
  const Case cases[] = {
      {"one channel beyond the tolerance everywhere", blueShift, 20},
      {"one cell in the corner", darkCell, 0xf6 - 0x15},
      {"transparent where the canvas was opaque", transparent, 255},
  };
  for (const Case& c : cases) {
    const ImageComparison result = ImageComparison::compare(canvas(), c.actual);
    EXPECT_FALSE(result.matches()) << c.name;
    EXPECT_EQ(result.worstDifference(), c.worst) << c.name << ": " << result.summary().toStdString();
  }
}

TEST(ImageComparison, DifferentSizesOrAMissingFileNeverMatch) {
  const ImageComparison sizes = ImageComparison::compare(canvas(), canvas().copy(0, 0, 200, 119));
  EXPECT_FALSE(sizes.matches());
  EXPECT_EQ(sizes.summary(), QStringLiteral("sizes differ: 200×120 expected, 200×119 actual"));

  QTemporaryDir dir;
  const QString present = dir.filePath(QStringLiteral("a.png"));
  ASSERT_TRUE(canvas().save(present));
  const ImageComparison missing =
      ImageComparison::compareFiles(present, dir.filePath(QStringLiteral("b.png")), QString(), {});
  EXPECT_FALSE(missing.matches());
  EXPECT_TRUE(missing.summary().startsWith(QStringLiteral("could not read"))) << missing.summary().toStdString();
}

TEST(ImageComparison, WritesADiffPictureOnlyWhenThePicturesDiffer) {
  QTemporaryDir dir;
  const QString a = dir.filePath(QStringLiteral("a.png"));
  const QString b = dir.filePath(QStringLiteral("b.png"));
  const QString diff = dir.filePath(QStringLiteral("a-diff.png"));
  ASSERT_TRUE(withCard(QColor(0xa8, 0xe6, 0xcf)).save(a));
  ASSERT_TRUE(withCard(QColor(0xa8, 0xe6, 0xcf)).save(b));
  EXPECT_TRUE(ImageComparison::compareFiles(a, b, diff, {}).matches());
  EXPECT_FALSE(QFile::exists(diff));

  ASSERT_TRUE(withCard(Qt::transparent).save(b));
  EXPECT_FALSE(ImageComparison::compareFiles(a, b, diff, {}).matches());
  const QImage picture(diff);
  ASSERT_EQ(picture.size(), QSize(200, 120));
  // Red inside the card where the fill is missing, faded grey outside it.
  const QColor inside = picture.pixelColor(88, 58);
  const QColor outside = picture.pixelColor(10, 10);
  EXPECT_GT(inside.red(), 200);
  EXPECT_LT(inside.green(), 120);
  EXPECT_EQ(outside.red(), outside.green());
}

}  // namespace
}  // namespace duovella::testing
