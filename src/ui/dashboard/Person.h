#pragma once
// The two sides of the dashboard as the screens name them: the QML enumeration `Person`
// (Person.Me, Person.Partner), the view model's focused person under names QML can spell. The
// values are the view model's, so QML hands them on to its members as they are.

#include <QtQml/qqmlregistration.h>

#include <QObject>

#include "viewmodel/DashboardViewModel.h"

namespace duovella::Person {
Q_NAMESPACE
QML_ELEMENT

enum Side : int {
  Partner = int(DashboardViewModel::FocusedPerson::partner),
  Me = int(DashboardViewModel::FocusedPerson::me),
};
Q_ENUM_NS(Side)

}  // namespace duovella::Person
