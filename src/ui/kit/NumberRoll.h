#pragma once
// How a shown number's characters change from one text to the next, for CountingNumberText, as
// the singleton `NumberRoll`: the two texts are lined up from the right, so digits meet the digits
// of the same place, and each place either stays or rolls from its old character to its new one.
// While a place rolls (progress 0 to 1) its old character slides up out of the line and the new
// one comes in from below.

#include <QtQml/qqmlregistration.h>

#include <QList>
#include <QObject>
#include <QString>
#include <vector>

#include "ui/kit/NumberRollPlace.h"

namespace duovella {

class NumberRoll : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

 public:
  struct Place {
    QString from;  // empty where the old text was shorter
    QString to;    // empty where the new text is shorter
    bool operator==(const Place&) const = default;
  };

  explicit NumberRoll(QObject* parent = nullptr);

  // Left to right, one per character (grapheme) of the longer text.
  static std::vector<Place> places(const QString& from, const QString& to);
  // The same as QML draws them, each knowing whether it changes.
  Q_INVOKABLE QList<duovella::NumberRollPlace> placesOf(const QString& from, const QString& to) const;

  // Offsets in line heights (down is positive) and opacities of a rolling place at `progress`;
  // a spring's progress may pass 1 for a moment.
  Q_INVOKABLE static double leavingOffset(double progress) { return -progress; }
  Q_INVOKABLE static double arrivingOffset(double progress) { return 1 - progress; }
  Q_INVOKABLE static double leavingOpacity(double progress);
  Q_INVOKABLE static double arrivingOpacity(double progress);
  // The place's width between its old and new character's.
  Q_INVOKABLE static double width(double fromWidth, double toWidth, double progress);
};

}  // namespace duovella
