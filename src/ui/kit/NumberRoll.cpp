/*
 * Splits both texts into graphemes, pads the shorter one on the left with empty strings and hands
 * the pairs to QML; the opacity and width helpers keep no state and turn a progress value into the
 * look of a rolling place.
 */
#include "ui/kit/NumberRoll.h"

#include <QTextBoundaryFinder>
#include <algorithm>

namespace duovella {

namespace {

QStringList graphemes(const QString& text) {
  QStringList list;
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
  qsizetype start = 0;
  while (finder.toNextBoundary() != -1) {
    const qsizetype end = finder.position();
    if (end > start) list << text.mid(start, end - start);
    start = end;
  }
  return list;
}

}  // namespace

NumberRoll::NumberRoll(QObject* parent) : QObject(parent) {}

std::vector<NumberRoll::Place> NumberRoll::places(const QString& from, const QString& to) {
  const QStringList a = graphemes(from);
  const QStringList b = graphemes(to);
  const qsizetype count = std::max(a.size(), b.size());
  std::vector<Place> result;
  result.reserve(size_t(count));
  for (qsizetype i = 0; i < count; ++i) {
    // From "99" to "100" count is 3 and a holds 2, so ia runs -1, 0, 1 and the pairs are (empty,
    // 1), (9, 0), (9, 0).
    const qsizetype ia = i - (count - a.size());
    const qsizetype ib = i - (count - b.size());
    result.push_back({ia >= 0 ? a[ia] : QString(), ib >= 0 ? b[ib] : QString()});
  }
  return result;
}

QList<NumberRollPlace> NumberRoll::placesOf(const QString& from, const QString& to) const {
  QList<NumberRollPlace> list;
  for (const Place& p : places(from, to)) list.append({p.from, p.to, p.from != p.to});
  return list;
}

double NumberRoll::leavingOpacity(double progress) { return std::clamp(1 - progress, 0.0, 1.0); }

double NumberRoll::arrivingOpacity(double progress) { return std::clamp(progress, 0.0, 1.0); }

double NumberRoll::width(double fromWidth, double toWidth, double progress) {
  // Clamped, unlike the offsets, so a spring passing 1 does not carry the width beyond the new
  // character's.
  const double p = std::clamp(progress, 0.0, 1.0);
  return fromWidth + (toWidth - fromWidth) * p;
}

}  // namespace duovella
