#pragma once
// Compares two pictures of one scene by the mean colour of small cells, so that text drawn with
// other anti-aliasing may differ a little while a missing fill, a wrong colour or a moved card does
// not pass; says where they differ and draws a diff picture a person can look at.

#include <QColor>
#include <QImage>
#include <QList>
#include <QRect>
#include <QString>

namespace duovella::testing {

class ImageComparison {
 public:
  struct Options {
    // Side of a cell in pixels: differences inside one cell average out.
    int cellSize = 8;
    // A cell differs when the means of one channel (0–255) differ by more than this.
    int tolerance = 12;
    // Cells with detail (a glyph, an edge: in either picture their pixels span more than
    // `detailContrast` in one channel) are held to `detailTolerance` instead, since renderers
    // anti-alias text and edges each their own way while they fill smooth areas alike. Off unless
    // `detailContrast` is below 255.
    int detailContrast = 255;
    int detailTolerance = 12;
    // Share of the picture's cells that may differ; 0 allows none.
    double allowedShare = 0;
    // Regions (groups of touching differing cells) named in the summary, largest first.
    int reportedRegions = 4;
  };

  // Touching cells that differ, with their bounding box in pixels.
  struct Region {
    QRect box;
    int cells = 0;
    int worstDifference = 0;
    QColor expected;  // the mean colours of its worst cell
    QColor actual;
  };

  // For pictures of one scene by two renderers: smooth areas within a small tolerance, cells with
  // text or edges within a wider one.
  static Options acrossRenderers();

  static ImageComparison compare(const QImage& expected, const QImage& actual, const Options& options);
  static ImageComparison compare(const QImage& expected, const QImage& actual) { return compare(expected, actual, {}); }
  // Loads both files and compares them; when they differ (or one is missing) and `diffPath` is
  // given, writes the diff picture there.
  static ImageComparison compareFiles(const QString& expectedPath, const QString& actualPath, const QString& diffPath,
                                      const Options& options);

  bool matches() const;
  bool sizesMatch() const { return error_.isEmpty(); }
  // Share of all cells that differ, 0–1.
  double differingShare() const { return cellCount_ ? double(differingCells_) / cellCount_ : 0; }
  int differingCells() const { return differingCells_; }
  // Of them, cells with detail (held to the wider tolerance).
  int differingDetailCells() const { return differingDetailCells_; }
  int worstDifference() const { return worstDifference_; }
  // Largest regions first.
  const QList<Region>& regions() const { return regions_; }
  // One line for a test's failure message: the share, the worst difference and where.
  QString summary() const;
  // The expected picture faded, with each differing cell laid over in red, or orange for cells
  // with detail (stronger where the difference is larger), and the reported regions framed.
  QImage diffImage() const;

 private:
  Options options_;
  QString error_;
  QImage expected_;
  QImage actual_;
  int cellCount_ = 0;
  int differingCells_ = 0;
  int differingDetailCells_ = 0;
  int worstDifference_ = 0;
  QList<QRect> differingRects_;
  QList<int> differingAmounts_;
  QList<bool> differingDetail_;
  QList<Region> regions_;
};

}  // namespace duovella::testing
