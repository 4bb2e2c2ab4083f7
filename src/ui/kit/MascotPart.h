#pragma once
// One drawn part of a mascot: its box in the parent's coordinates and a turn about a point given
// in the part's own coordinates. Offsets and turns are visual only.

#include <QtQml/qqmlregistration.h>

#include <QObject>

namespace duovella {

struct MascotPart {
  Q_GADGET
  QML_VALUE_TYPE(mascotPart)
  Q_PROPERTY(double x MEMBER x)
  Q_PROPERTY(double y MEMBER y)
  Q_PROPERTY(double width MEMBER width)
  Q_PROPERTY(double height MEMBER height)
  Q_PROPERTY(double rotation MEMBER rotation)
  Q_PROPERTY(double originX MEMBER originX)
  Q_PROPERTY(double originY MEMBER originY)

 public:
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
  double rotation = 0;  // degrees, clockwise
  double originX = 0;
  double originY = 0;

  // A box of `w` × `h` centred at (cx, cy), turning about its own centre.
  static MascotPart centred(double cx, double cy, double w, double h, double rotation = 0);
  // Turns the part by `degrees` about `pivot` (parent coordinates) after it was placed.
  MascotPart turnedAbout(double pivotX, double pivotY, double degrees) const;

  bool operator==(const MascotPart&) const = default;
};

}  // namespace duovella
