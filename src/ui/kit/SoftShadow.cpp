#include "ui/kit/SoftShadow.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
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

SoftShadow::SoftShadow(QQuickItem* parent) : QQuickPaintedItem(parent) {
  setAntialiasing(true);
  connect(this, &SoftShadow::shapeChanged, this, [this] { update(); });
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

void SoftShadow::paint(QPainter* painter) {
  const QSize size(int(std::ceil(width())), int(std::ceil(height())));
  if (size.isEmpty()) return;
  const QString key = QStringLiteral("%1x%2/%3/%4").arg(size.width()).arg(size.height()).arg(radius_).arg(blur_);
  if (key != cacheKey_) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
      QPainter p(&image);
      p.setRenderHint(QPainter::Antialiasing);
      p.fillPath(ContinuousCorners::path(QRectF(blur_, blur_, width() - 2 * blur_, height() - 2 * blur_), radius_),
                 Qt::black);
    }
    // A blur radius r spreads like a Gaussian of sigma r / 2; three box passes of about sigma.
    boxBlurAlpha(image, std::max(1, int(std::lround(blur_ / 2))));
    cache_ = image;
    cacheKey_ = key;
  }
  QImage tinted = cache_;
  {
    QPainter p(&tinted);
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(tinted.rect(), color_);
  }
  painter->drawImage(0, 0, tinted);
}

}  // namespace duovella
