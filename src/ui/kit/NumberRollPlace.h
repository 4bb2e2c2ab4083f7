#pragma once
// One place of a changing number as CountingNumberText draws it: the character that leaves, the
// one that arrives, and whether the place rolls at all.

#include <QtQml/qqmlregistration.h>

#include <QMetaType>
#include <QObject>
#include <QString>

namespace duovella {

struct NumberRollPlace {
  Q_GADGET
  QML_VALUE_TYPE(numberRollPlace)
  Q_PROPERTY(QString from MEMBER from)
  Q_PROPERTY(QString to MEMBER to)
  Q_PROPERTY(bool rolls MEMBER rolls)

 public:
  // Empty where the old text was shorter.
  QString from;
  // Empty where the new text is shorter.
  QString to;
  bool rolls = false;

  bool operator==(const NumberRollPlace&) const = default;
};

}  // namespace duovella

Q_DECLARE_METATYPE(duovella::NumberRollPlace)
