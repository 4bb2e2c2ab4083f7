#pragma once
// One little fountain of emoji rising from a poked mascot: what each element shows, where it ends
// and how big it is, plus the start pose and timing every element of a burst view shares.

#include <QtQml/qqmlregistration.h>

#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QUuid>

namespace duovella {

struct PokeHeartBurst {
  Q_GADGET
  QML_VALUE_TYPE(pokeHeartBurst)
  Q_PROPERTY(QString id READ idText CONSTANT)
  Q_PROPERTY(QStringList symbols MEMBER symbols)
  Q_PROPERTY(QList<double> offsetsX MEMBER offsetsX)
  Q_PROPERTY(QList<double> travelHeights MEMBER travelHeights)
  Q_PROPERTY(QList<double> sizes MEMBER sizes)
  Q_PROPERTY(int count READ count CONSTANT)
  // The element poses: start (offsets, scale, opacity) and end; y grows downwards.
  Q_PROPERTY(QList<double> startOffsetsX READ startOffsetsX CONSTANT)
  Q_PROPERTY(QList<double> endOffsetsY READ endOffsetsY CONSTANT)
  Q_PROPERTY(double startOffsetY READ startOffsetY CONSTANT)
  Q_PROPERTY(double startScale READ startScale CONSTANT)
  Q_PROPERTY(double endScale READ endScale CONSTANT)
  Q_PROPERTY(double startOpacity READ startOpacity CONSTANT)
  Q_PROPERTY(double endOpacity READ endOpacity CONSTANT)
  // Element i starts moving delaysMs[i] after the view appears and moves for durationMs.
  Q_PROPERTY(QList<int> delaysMs READ delaysMs CONSTANT)
  Q_PROPERTY(int durationMs READ durationMs CONSTANT)

 public:
  // The seven-heart poke burst with a fresh id.
  PokeHeartBurst();
  // The three-symbol catch burst around a care gesture's emoji, with a fresh id.
  static PokeHeartBurst compactCatch(const QString& emoji);

  QUuid id;
  QStringList symbols;
  QList<double> offsetsX;
  QList<double> travelHeights;
  QList<double> sizes;

  bool operator==(const PokeHeartBurst&) const = default;

  QString idText() const { return id.toString(QUuid::WithoutBraces); }
  int count() const { return int(symbols.size()); }
  QList<double> startOffsetsX() const;
  QList<double> endOffsetsY() const;
  QList<int> delaysMs() const;
  static constexpr double startOffsetY() { return -6; }
  static constexpr double startScale() { return 0.35; }
  static constexpr double endScale() { return 1.12; }
  static constexpr double startOpacity() { return 0.98; }
  static constexpr double endOpacity() { return 0; }
  static constexpr double startOffsetFraction() { return 0.18; }
  static constexpr double staggerSeconds() { return 0.035; }
  static constexpr int durationMs() { return 920; }

 private:
  struct Element {
    const char* symbol;
    double offsetX, travelHeight, size;
  };
  template <std::size_t N>
  PokeHeartBurst(const Element (&elements)[N], const QString& middle);
};

}  // namespace duovella

Q_DECLARE_METATYPE(duovella::PokeHeartBurst)
