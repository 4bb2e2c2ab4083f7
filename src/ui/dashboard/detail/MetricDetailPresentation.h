#pragma once
// The metric detail sheet's texts, fractions, widths, colours and fitted height, from the kind and
// one snapshot; the QML singleton `MetricDetailPresentation`.

#include <QtQml/qqmlregistration.h>

#include <QColor>
#include <QObject>
#include <QString>
#include <QStringList>
#include <array>

#include "model/Rgba.h"
#include "model/VitalSnapshot.h"
#include "platform/Instant.h"
#include "ui/dashboard/BentoMetricKind.h"
#include "ui/dashboard/MetricKind.h"
#include "ui/dashboard/detail/MetricActivityDetail.h"
#include "ui/dashboard/detail/MetricDetailHeader.h"
#include "ui/dashboard/detail/MetricSleepDetail.h"
#include "ui/dashboard/detail/MetricStressDetail.h"

class QQmlEngine;
class QJSEngine;

namespace duovella {

class Clock;

class MetricDetailPresentation : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  // The stress marker's fill.
  Q_PROPERTY(QColor markerFill READ markerFill CONSTANT FINAL)
  // The colours of the three sleep stages.
  Q_PROPERTY(QColor deepSleepColor READ deepSleepColor CONSTANT FINAL)
  Q_PROPERTY(QColor coreSleepColor READ coreSleepColor CONSTANT FINAL)
  Q_PROPERTY(QColor remSleepColor READ remSleepColor CONSTANT FINAL)
  // The stress scale's bands, lowest first, and the words under them ("0~32 松弛" …).
  Q_PROPERTY(int stressBandCount READ stressBandCount CONSTANT FINAL)
  Q_PROPERTY(QStringList stressBandLabels READ stressBandLabels CONSTANT FINAL)

 public:
  static constexpr std::array<Rgba, 4> kStressBandColors{Rgba{0.42, 0.78, 0.72, 1}, Rgba{0.53, 0.68, 0.96, 1},
                                                         Rgba{0.96, 0.67, 0.42, 1}, Rgba{0.95, 0.50, 0.66, 1}};
  static constexpr Rgba kDeepSleepColor{0.39, 0.38, 0.88, 1};
  static constexpr Rgba kCoreSleepColor{0.52, 0.66, 0.96, 1};
  static constexpr Rgba kRemSleepColor{0.78, 0.56, 0.95, 1};
  static constexpr double kMarkerDiameter = 18;
  static constexpr double kMinSheetHeight = 400;
  static constexpr double kMaxSheetHeight = 760;

  explicit MetricDetailPresentation(const Clock* clock, QObject* parent = nullptr);
  static MetricDetailPresentation* create(QQmlEngine* engine, QJSEngine*);

  static QString headlineValueText(BentoMetricKind kind, const VitalSnapshot& snapshot);
  // Empty for activity.
  static QString headlineSubText(BentoMetricKind kind, const VitalSnapshot& snapshot, bool isPartner);
  static MetricDetailHeader headerFor(BentoMetricKind kind, const VitalSnapshot& snapshot, bool isPartner, Instant now);
  // The marker's left edge on a scale `width` wide: its centre at the score's share, kept on the scale.
  static double stressMarkerX(const VitalSnapshot& snapshot, double width);
  static MetricStressDetail stressDetailFor(const VitalSnapshot& snapshot, double scaleWidth);
  static MetricSleepDetail sleepDetailFor(const VitalSnapshot& snapshot, double barWidth);
  static QString sleepEvaluationCopy(const VitalSnapshot& snapshot, qint64 deepRatio);
  static qint64 activityKcal(qint64 steps);
  static qint64 strawberries(qint64 kcal);
  static MetricActivityDetail activityDetailFor(const VitalSnapshot& snapshot);
  // The sheet's height for content `contentHeight` tall, or `current` when it differs by 2 points or less.
  static double fittedHeight(double contentHeight, double current);

  // The card kind's sheet; kinds without a sheet of their own read as stress.
  static BentoMetricKind sheetKind(MetricKind::Kind kind);

  Q_INVOKABLE QString navigationTitle(duovella::MetricKind::Kind kind) const;
  Q_INVOKABLE double initialSheetHeight(duovella::MetricKind::Kind kind) const;
  Q_INVOKABLE double fitHeight(double contentHeight, double current) const {
    return fittedHeight(contentHeight, current);
  }
  Q_INVOKABLE duovella::MetricDetailHeader header(duovella::MetricKind::Kind kind,
                                                  const duovella::VitalSnapshot& snapshot, bool isPartner) const;
  Q_INVOKABLE duovella::MetricStressDetail stressDetail(const duovella::VitalSnapshot& snapshot,
                                                        double scaleWidth) const;
  Q_INVOKABLE duovella::MetricSleepDetail sleepDetail(const duovella::VitalSnapshot& snapshot, double barWidth) const;
  Q_INVOKABLE duovella::MetricActivityDetail activityDetail(const duovella::VitalSnapshot& snapshot) const;
  static QColor markerFill() { return Qt::white; }
  static QColor deepSleepColor();
  static QColor coreSleepColor();
  static QColor remSleepColor();
  static constexpr int stressBandCount() { return int(kStressBandColors.size()); }
  // Each mood band's scores on the 0 to 100 scale with its word; the top band is open.
  static QStringList stressBandLabels();
  // Band 0 (relaxed) to 3 (needs a hug).
  Q_INVOKABLE QColor stressBandColor(int band) const;

 private:
  const Clock* clock_;
};

}  // namespace duovella
