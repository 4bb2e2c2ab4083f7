#pragma once
// The paired dashboard's sizes chosen from the height offered to its scrolling content: mascot
// sizes, paddings and card heights grow with taller screens up to their bounds.

#include <QtQml/qqmlregistration.h>

#include <QMetaType>

namespace duovella {

struct DashboardLayout {
  Q_GADGET
  QML_VALUE_TYPE(dashboardLayout)
  Q_PROPERTY(double selectedMascotSize MEMBER selectedMascotSize)
  Q_PROPERTY(double unselectedMascotSize MEMBER unselectedMascotSize)
  Q_PROPERTY(double stageFrameHeight MEMBER stageFrameHeight)
  Q_PROPERTY(double verticalPad MEMBER verticalPad)
  Q_PROPERTY(double cardHeight MEMBER cardHeight)
  Q_PROPERTY(double pillVerticalPad MEMBER pillVerticalPad)
  Q_PROPERTY(double minimumContentHeight MEMBER minimumContentHeight)

 public:
  double selectedMascotSize = 84;
  double unselectedMascotSize = 72;
  // Both mascot areas are as tall as the larger mascot plus 6.
  double stageFrameHeight = 90;
  double verticalPad = 11;
  double cardHeight = 128;
  double pillVerticalPad = 9;
  double minimumContentHeight = 0;

  bool operator==(const DashboardLayout&) const = default;

  static DashboardLayout forHeight(double height);
};

}  // namespace duovella

Q_DECLARE_METATYPE(duovella::DashboardLayout)
