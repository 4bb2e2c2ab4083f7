#pragma once
// The core's types as the QML module sees them: the view model and care service as uncreatable
// object types, the snapshot records and the pairing state as value types.

#include <QtQml/qqmlregistration.h>

#include <QObject>

#include "model/CityWeatherSnapshot.h"
#include "model/VitalSnapshot.h"
#include "services/CareNotificationService.h"
#include "viewmodel/DashboardViewModel.h"
#include "viewmodel/PartnerCloudState.h"

namespace duovella {

struct DashboardViewModelForeign {
  Q_GADGET
  QML_FOREIGN(duovella::DashboardViewModel)
  QML_NAMED_ELEMENT(DashboardViewModel)
  QML_UNCREATABLE("The root screen's context owns the view model.")
};

struct CareNotificationServiceForeign {
  Q_GADGET
  QML_FOREIGN(duovella::CareNotificationService)
  QML_NAMED_ELEMENT(CareNotificationService)
  QML_UNCREATABLE("One care service per phone.")
};

struct VitalSnapshotForeign {
  Q_GADGET
  QML_FOREIGN(duovella::VitalSnapshot)
  QML_VALUE_TYPE(vitalSnapshot)
};

struct CityWeatherSnapshotForeign {
  Q_GADGET
  QML_FOREIGN(duovella::CityWeatherSnapshot)
  QML_VALUE_TYPE(cityWeatherSnapshot)
};

struct PartnerCloudStateForeign {
  Q_GADGET
  QML_FOREIGN(duovella::PartnerCloudState)
  QML_VALUE_TYPE(partnerCloudState)
};

}  // namespace duovella
