#pragma once
// One mascot drawn as one finished image: glow, ears or tuft, body and face, painted from the
// mascot's geometry and outlines. The item covers everything the drawing reaches (beyond the
// s × s frame); `bounds` says where that box lies relative to the frame, so the view places the
// item at bounds.x, bounds.y and moves it as a whole for the float, squish and tilt.

#include <QtQml/qqmlregistration.h>

#include <QQuickPaintedItem>
#include <QRectF>

#include "ui/kit/MascotGeometry.h"

namespace duovella {

class MascotPainter : public QQuickPaintedItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(duovella::MascotStyles::Style style READ style WRITE setStyle NOTIFY drawingChanged)
  Q_PROPERTY(duovella::MascotStyles::Mood mood READ mood WRITE setMood NOTIFY drawingChanged)
  Q_PROPERTY(double size READ size WRITE setSize NOTIFY drawingChanged)
  Q_PROPERTY(duovella::MascotGeometry geometry READ geometry NOTIFY drawingChanged)
  Q_PROPERTY(QRectF bounds READ bounds NOTIFY drawingChanged)

 public:
  explicit MascotPainter(QQuickItem* parent = nullptr);

  MascotStyles::Style style() const { return style_; }
  void setStyle(MascotStyles::Style style);
  MascotStyles::Mood mood() const { return mood_; }
  void setMood(MascotStyles::Mood mood);
  double size() const { return size_; }
  void setSize(double size);

  const MascotGeometry& geometry() const { return geometry_; }
  QRectF bounds() const { return bounds_; }

  void paint(QPainter* painter) override;

  // Paints the mascot of `geometry` in the coordinates of its s × s frame.
  static void paintMascot(QPainter& painter, const MascotGeometry& geometry);
  // The box, in frame coordinates, that holds every painted pixel of `geometry`.
  static QRectF paintedBounds(const MascotGeometry& geometry);

 Q_SIGNALS:
  void drawingChanged();

 private:
  void rebuild();

  MascotStyles::Style style_ = MascotStyles::Cloud;
  MascotStyles::Mood mood_ = MascotStyles::Relaxed;
  double size_ = 80;
  MascotGeometry geometry_;
  QRectF bounds_;
};

}  // namespace duovella
