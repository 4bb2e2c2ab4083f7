#include "ui/kit/SoftShadow.h"

#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGTexture>
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "ui/kit/ContinuousCorners.h"

namespace duovella {

namespace {
// Three box blurs approximate a Gaussian; runs on the alpha channel only.
void boxBlurAlpha(QImage& image, int radius) {
  if (radius < 1) return;
  const int w = image.width();
  const int h = image.height();
  std::vector<int> alpha(size_t(w) * h), scratch(size_t(w) * h);
  for (int y = 0; y < h; ++y) {
    const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < w; ++x) alpha[size_t(y) * w + x] = qAlpha(line[x]);
  }
  auto pass = [&](std::vector<int>& from, std::vector<int>& to, bool horizontal) {
    const int length = horizontal ? w : h;
    const int lines = horizontal ? h : w;
    for (int l = 0; l < lines; ++l) {
      auto at = [&](int i) -> int& { return horizontal ? from[size_t(l) * w + i] : from[size_t(i) * w + l]; };
      auto out = [&](int i) -> int& { return horizontal ? to[size_t(l) * w + i] : to[size_t(i) * w + l]; };
      int sum = 0;
      for (int i = -radius; i <= radius; ++i) sum += at(std::clamp(i, 0, length - 1));
      for (int i = 0; i < length; ++i) {
        out(i) = sum / (2 * radius + 1);
        sum += at(std::min(i + radius + 1, length - 1)) - at(std::max(i - radius, 0));
      }
    }
  };
  for (int round = 0; round < 3; ++round) {
    pass(alpha, scratch, true);
    pass(scratch, alpha, false);
  }
  for (int y = 0; y < h; ++y) {
    QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < w; ++x) line[x] = qRgba(0, 0, 0, alpha[size_t(y) * w + x]);
  }
}
}  // namespace

namespace {
// The shape of a box `size` inset by the blur, blurred, in `color`.
QImage blurredShape(const QSize& size, double radius, double blur, const QColor& color) {
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  {
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(ContinuousCorners::path(QRectF(blur, blur, size.width() - 2 * blur, size.height() - 2 * blur), radius),
               Qt::black);
  }
  // A blur radius r spreads like a Gaussian of sigma r / 2; three box passes of about sigma.
  boxBlurAlpha(image, std::max(1, int(std::lround(blur / 2))));
  QPainter p(&image);
  p.setCompositionMode(QPainter::CompositionMode_SourceIn);
  p.fillRect(image.rect(), color);
  return image;
}

// The nine parts of the tile, drawn over the item's box; it owns the tile's texture.
class NinePatchNode : public QSGNode {
 public:
  std::unique_ptr<QSGTexture> texture;
  QSize tileSize;
  std::array<QSGImageNode*, 9> parts{};
};
}  // namespace

int SoftShadow::cornerOf(double radius, double blur) {
  // The margin the blur lies in, the corner itself (a continuous corner starts 1.528 radii from
  // the corner point) and how far the three box passes carry the blur inwards.
  const int reach = 3 * std::max(1, int(std::lround(blur / 2)));
  return int(std::ceil(blur + ContinuousCorners::kExtent * std::max(0.0, radius))) + reach + 1;
}

QImage SoftShadow::render(const QSize& size, double radius, double blur, const QColor& color) {
  if (size.isEmpty()) return {};
  return blurredShape(size, radius, blur, color);
}

SoftShadow::SoftShadow(QQuickItem* parent) : QQuickItem(parent) {
  setFlag(ItemHasContents);
  connect(this, &SoftShadow::shapeChanged, this, [this] {
    tileChanged_ = true;
    update();
  });
  connect(this, &QQuickItem::widthChanged, this, &QQuickItem::update);
  connect(this, &QQuickItem::heightChanged, this, &QQuickItem::update);
}

void SoftShadow::setColor(const QColor& color) {
  if (color == color_) return;
  color_ = color;
  Q_EMIT shapeChanged();
}

void SoftShadow::setRadius(double radius) {
  if (qFuzzyCompare(radius, radius_)) return;
  radius_ = radius;
  Q_EMIT shapeChanged();
}

void SoftShadow::setBlur(double blur) {
  if (qFuzzyCompare(blur, blur_)) return;
  blur_ = std::max(0.0, blur);
  Q_EMIT shapeChanged();
}

QSGNode* SoftShadow::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
  const double w = width();
  const double h = height();
  if (w < 1 || h < 1 || !window()) {
    delete old;
    return nullptr;
  }
  auto* node = static_cast<NinePatchNode*>(old);
  if (!node) {
    node = new NinePatchNode;
    for (auto& part : node->parts) {
      part = window()->createImageNode();
      part->setFiltering(QSGTexture::Linear);
      node->appendChildNode(part);
    }
  }
  // The tile: two corners and one pixel between them; a box smaller than that along an axis is
  // blurred whole along it, and nothing of it is stretched.
  const int corner = cornerOf(radius_, blur_);
  const QSize tileSize(std::min(2 * corner + 1, int(std::lround(w))), std::min(2 * corner + 1, int(std::lround(h))));
  if (tileChanged_ || tileSize != node->tileSize) {
    std::unique_ptr<QSGTexture> texture(window()->createTextureFromImage(render(tileSize, radius_, blur_, color_),
                                                                         QQuickWindow::TextureHasAlphaChannel));
    for (auto* part : node->parts) part->setTexture(texture.get());
    // The old tile goes only now: the renderer compares the parts' materials, the old texture
    // included, while each part takes the new one.
    node->texture = std::move(texture);
    node->tileSize = tileSize;
    tileChanged_ = false;
  }
  // Corners as they are, the one middle pixel stretched over the edges and the middle.
  const int left = (tileSize.width() - 1) / 2;
  const int top = (tileSize.height() - 1) / 2;
  const double xs[4] = {0, double(left), w - (tileSize.width() - left - 1), w};
  const double ys[4] = {0, double(top), h - (tileSize.height() - top - 1), h};
  const double sx[4] = {0, double(left), double(left + 1), double(tileSize.width())};
  const double sy[4] = {0, double(top), double(top + 1), double(tileSize.height())};
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      QSGImageNode* part = node->parts[size_t(row * 3 + column)];
      part->setRect(QRectF(xs[column], ys[row], xs[column + 1] - xs[column], ys[row + 1] - ys[row]));
      part->setSourceRect(QRectF(sx[column], sy[row], sx[column + 1] - sx[column], sy[row + 1] - sy[row]));
    }
  }
  return node;
}

}  // namespace duovella
