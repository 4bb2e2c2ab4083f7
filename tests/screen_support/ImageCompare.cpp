/*
 * Both pictures are brought to one pixel format and cut into a grid of square cells, each reduced
 * to a rounded mean per channel and a contrast range. Cells whose means lie too far apart go into
 * three parallel lists, and into a grid of amounts from which a flood fill builds the regions. The
 * verdict, the summary and the diff picture only read what compare stored. When the pictures
 * cannot be compared, an error text is stored instead, and it takes precedence over the counts.
 */
#include "screen_support/ImageCompare.h"

#include <QPainter>
#include <algorithm>
#include <cstdlib>
#include <vector>

namespace duovella::testing {

namespace {

struct Mean {
  int a = 0, r = 0, g = 0, b = 0;
};

struct CellStats {
  Mean mean;
  int range = 0;  // the largest span of one channel over the cell's pixels
};

// Premultiplied means, so that colour under full transparency does not count.
CellStats cellStats(const QImage& image, const QRect& cell) {
  // The sums are 64-bit, so that even a cell covering a large picture cannot overflow them.
  qint64 a = 0, r = 0, g = 0, b = 0;
  int low[4] = {255, 255, 255, 255}, high[4] = {0, 0, 0, 0};
  for (int y = cell.top(); y <= cell.bottom(); ++y) {
    // Reading the line as QRgb needs a 32-bit ARGB format; compare converts both pictures before
    // it calls this.
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = cell.left(); x <= cell.right(); ++x) {
      const int channels[4] = {qAlpha(line[x]), qRed(line[x]), qGreen(line[x]), qBlue(line[x])};
      for (int c = 0; c < 4; ++c) {
        low[c] = std::min(low[c], channels[c]);
        high[c] = std::max(high[c], channels[c]);
      }
      a += channels[0];
      r += channels[1];
      g += channels[2];
      b += channels[3];
    }
  }
  // The cell must hold at least one pixel, or the divisions below divide by zero; the grid in
  // compare guarantees that.
  const qint64 n = qint64(cell.width()) * cell.height();
  CellStats stats;
  // Adding half of n rounds to the nearest value instead of down: a sum of 700 over 64 pixels
  // gives 732 / 64 = 11, where plain division would give 10.
  stats.mean = Mean{int((a + n / 2) / n), int((r + n / 2) / n), int((g + n / 2) / n), int((b + n / 2) / n)};
  for (int c = 0; c < 4; ++c) stats.range = std::max(stats.range, high[c] - low[c]);
  return stats;
}

// The largest gap of a single channel, not a sum: a cell that is off by 20 in red alone counts 20,
// as does one off by 20 in all channels.
int difference(const Mean& x, const Mean& y) {
  return std::max({std::abs(x.a - y.a), std::abs(x.r - y.r), std::abs(x.g - y.g), std::abs(x.b - y.b)});
}

QColor colorOf(const Mean& m) {
  // Shown unpremultiplied, as a person names the colour.
  if (m.a == 0) return QColor(0, 0, 0, 0);
  // For example alpha 128 with a premultiplied red of 64 shows as 64 * 255 / 128 = 127. The cap
  // keeps a channel within what QColor accepts.
  return QColor(std::min(255, m.r * 255 / m.a), std::min(255, m.g * 255 / m.a), std::min(255, m.b * 255 / m.a), m.a);
}

QString describe(const QColor& color) {
  return color.alpha() == 255 ? color.name(QColor::HexRgb) : color.name(QColor::HexArgb);
}

}  // namespace

ImageComparison::Options ImageComparison::acrossRenderers() {
  // Measured on every screenshot scene (Mesa's llvmpipe against the software renderer), both with
  // text drawn by the font engine: cells with glyphs differ by up to 26 in a mean, smooth cells by
  // up to 7.
  return Options{.cellSize = 8, .tolerance = 12, .detailContrast = 48, .detailTolerance = 32, .allowedShare = 0};
}

ImageComparison ImageComparison::compare(const QImage& expected, const QImage& actual, const Options& options) {
  ImageComparison result;
  result.options_ = options;
  // Both pictures are stored before the checks below, so that diffImage has something to draw even
  // when the comparison ends in an error.
  result.expected_ = expected.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  result.actual_ = actual.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  if (expected.isNull() || actual.isNull()) {
    // compareFiles recognises these two texts by their leading "no "; keep that prefix when
    // rewording them.
    result.error_ = expected.isNull() ? QStringLiteral("no expected picture") : QStringLiteral("no actual picture");
    return result;
  }
  if (expected.size() != actual.size()) {
    result.error_ = QStringLiteral("sizes differ: %1×%2 expected, %3×%4 actual")
                        .arg(expected.width())
                        .arg(expected.height())
                        .arg(actual.width())
                        .arg(actual.height());
    return result;
  }

  // A cell size of zero or less becomes 1, which keeps the divisions below valid.
  const int size = std::max(1, options.cellSize);
  // Rounded up, so that a remainder gets its own cell: 20 pixels at size 8 give 27 / 8 = 3
  // columns, the last only 4 pixels wide.
  const int columns = (expected.width() + size - 1) / size;
  const int rows = (expected.height() + size - 1) / size;
  result.cellCount_ = columns * rows;
  std::vector<int> amounts(std::size_t(columns) * rows, 0);
  std::vector<Mean> expectedMeans(amounts.size()), actualMeans(amounts.size());
  const QRect bounds = result.expected_.rect();
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      // Cells at the right and bottom edges are cut to the picture, so their means count only real
      // pixels.
      const QRect cell = QRect(column * size, row * size, size, size).intersected(bounds);
      const std::size_t at = std::size_t(row) * columns + column;
      const CellStats expectedCell = cellStats(result.expected_, cell);
      const CellStats actualCell = cellStats(result.actual_, cell);
      expectedMeans[at] = expectedCell.mean;
      actualMeans[at] = actualCell.mean;
      // Contrast in either picture is enough, so text missing from one of them is still judged as
      // detail. A range never exceeds 255, which is why a detailContrast of 255 switches this off.
      const bool detail = std::max(expectedCell.range, actualCell.range) > options.detailContrast;
      const int amount = difference(expectedMeans[at], actualMeans[at]);
      // A difference equal to the limit passes. With the acrossRenderers options an amount of 20
      // fails a smooth cell (limit 12) but passes one with detail (limit 32).
      if (amount <= (detail ? options.detailTolerance : options.tolerance)) continue;
      // With limits of zero or more a recorded amount is at least 1, so the search for regions can
      // read 0 as "this cell agrees".
      amounts[at] = amount;
      ++result.differingCells_;
      if (detail) ++result.differingDetailCells_;
      result.worstDifference_ = std::max(result.worstDifference_, amount);
      result.differingRects_.append(cell);
      result.differingAmounts_.append(amount);
      result.differingDetail_.append(detail);
    }
  }

  // Regions: differing cells that touch, corners included (the edge of a shape runs diagonally).
  std::vector<bool> visited(amounts.size(), false);
  // Each differing cell not yet visited starts a region, which grows through its neighbours until
  // no cell is pending.
  for (std::size_t start = 0; start < amounts.size(); ++start) {
    if (!amounts[start] || visited[start]) continue;
    Region region;
    std::size_t worstAt = start;
    std::vector<std::size_t> pending{start};
    // Cells are marked when they are queued, not when they are taken out; otherwise a cell with
    // several differing neighbours could be queued and counted more than once.
    visited[start] = true;
    while (!pending.empty()) {
      const std::size_t at = pending.back();
      pending.pop_back();
      const int row = int(at / columns), column = int(at % columns);
      region.box |= QRect(column * size, row * size, size, size).intersected(bounds);
      ++region.cells;
      // On a tie the cell found first stays the worst one; its means supply the region's two
      // colours.
      if (amounts[at] > amounts[worstAt]) worstAt = at;
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          const int r = row + dy, c = column + dx;
          if (r < 0 || c < 0 || r >= rows || c >= columns) continue;
          const std::size_t next = std::size_t(r) * columns + c;
          if (amounts[next] && !visited[next]) {
            visited[next] = true;
            pending.push_back(next);
          }
        }
      }
    }
    region.worstDifference = amounts[worstAt];
    region.expected = colorOf(expectedMeans[worstAt]);
    region.actual = colorOf(actualMeans[worstAt]);
    result.regions_.append(region);
  }
  // The stable sort leaves regions of equal size in the order of the scan, from the top row down,
  // so the summary reads the same on each run.
  std::stable_sort(result.regions_.begin(), result.regions_.end(),
                   [](const Region& x, const Region& y) { return x.cells > y.cells; });
  return result;
}

ImageComparison ImageComparison::compareFiles(const QString& expectedPath, const QString& actualPath,
                                              const QString& diffPath, const Options& options) {
  ImageComparison result = compare(QImage(expectedPath), QImage(actualPath), options);
  if (result.error_.startsWith(QLatin1String("no "))) {
    // An unreadable file loads as a null picture. The expected one is loaded again to find out
    // which path to name; if both are unreadable, the expected path is named.
    result.error_ = QStringLiteral("could not read %1").arg(QImage(expectedPath).isNull() ? expectedPath : actualPath);
  }
  if (!result.matches() && !diffPath.isEmpty()) result.diffImage().save(diffPath, "PNG");
  return result;
}

bool ImageComparison::matches() const {
  if (!error_.isEmpty()) return false;
  if (options_.allowedShare <= 0) return differingCells_ == 0;
  // The limit itself still passes: with a share of 0.01 and 1000 cells, 10 may differ and 11 fail.
  return differingShare() <= options_.allowedShare;
}

QString ImageComparison::summary() const {
  if (!error_.isEmpty()) return error_;
  QString text = QStringLiteral("%1 of %2 cells of %3 px (%4 %, allowed %5 %) differ by more than %6, worst %7")
                     .arg(differingCells_)
                     .arg(cellCount_)
                     .arg(options_.cellSize)
                     .arg(100 * differingShare(), 0, 'f', 2)
                     .arg(100 * options_.allowedShare, 0, 'f', 2)
                     .arg(options_.tolerance)
                     .arg(worstDifference_);
  if (options_.detailContrast < 255) {
    text += QStringLiteral(" (%1 of them with text or edges, by more than %2)")
                .arg(differingDetailCells_)
                .arg(options_.detailTolerance);
  }
  // A negative reportedRegions counts as 0, and the list is never read past its end.
  const int shown = std::min<int>(regions_.size(), std::max(0, options_.reportedRegions));
  for (int i = 0; i < shown; ++i) {
    const Region& region = regions_[i];
    text += QStringLiteral("%1 %2×%3 at (%4, %5): %6 cells, worst %7, %8 expected, %9 actual")
                .arg(i == 0 ? QStringLiteral("; where:") : QStringLiteral(";"))
                .arg(region.box.width())
                .arg(region.box.height())
                .arg(region.box.x())
                .arg(region.box.y())
                .arg(region.cells)
                .arg(region.worstDifference)
                .arg(describe(region.expected), describe(region.actual));
  }
  if (regions_.size() > shown) text += QStringLiteral("; and %1 smaller regions").arg(regions_.size() - shown);
  return text;
}

QImage ImageComparison::diffImage() const {
  // Without an expected picture the actual one is the background; with neither, the result is a
  // null image.
  const QImage& base = expected_.isNull() ? actual_ : expected_;
  if (base.isNull()) return {};
  QImage picture(base.size(), QImage::Format_ARGB32);
  picture.fill(Qt::white);
  QPainter painter(&picture);
  painter.setOpacity(0.3);
  painter.drawImage(0, 0, base.convertToFormat(QImage::Format_Grayscale8));
  painter.setOpacity(1);
  // Red where smooth areas differ, orange where text or edges do.
  for (int i = 0; i < differingRects_.size(); ++i) {
    // Even a small difference stays visible: an amount of 13 gives an alpha of 93, and from 175
    // upwards the colour is opaque.
    const int strength = std::clamp(80 + differingAmounts_[i], 80, 255);
    painter.fillRect(differingRects_[i],
                     differingDetail_[i] ? QColor(240, 140, 0, strength) : QColor(230, 0, 0, strength));
  }
  painter.setPen(QPen(QColor(0, 90, 230), 2));
  painter.setBrush(Qt::NoBrush);
  const int shown = std::min<int>(regions_.size(), std::max(0, options_.reportedRegions));
  // The box is widened so that the two-pixel frame runs around the region instead of covering its
  // cells.
  for (int i = 0; i < shown; ++i) painter.drawRect(regions_[i].box.adjusted(-2, -2, 1, 1));
  return picture;
}

}  // namespace duovella::testing
