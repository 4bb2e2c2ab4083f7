/*
 * Keeps the running bursts in a flat list model, where a burst's row can shift but its id stays.
 * New bursts go through append(), which returns the id that removeById() later takes. Each change
 * to the list sits between the matching begin and end calls, which views need to stay in step with
 * the rows.
 */
#include "ui/dashboard/stage/DashboardHeartBursts.h"

namespace duovella {

DashboardHeartBursts::DashboardHeartBursts(QObject* parent) : QAbstractListModel(parent) {}

QString DashboardHeartBursts::append(const PokeHeartBurst& burst) {
  const int row = count();
  beginInsertRows(QModelIndex(), row, row);
  bursts_.append(burst);
  endInsertRows();
  Q_EMIT countChanged();
  return burst.idText();
}

QString DashboardHeartBursts::appendPoke() { return append(PokeHeartBurst()); }

QString DashboardHeartBursts::replaceWithCatch(const QString& emoji) {
  // An empty list would give the invalid row range 0 to -1. No countChanged is emitted here, as
  // append() below emits it once for the whole replacement.
  if (!bursts_.isEmpty()) {
    beginRemoveRows(QModelIndex(), 0, count() - 1);
    bursts_.clear();
    endRemoveRows();
  }
  return append(PokeHeartBurst::compactCatch(emoji));
}

void DashboardHeartBursts::removeById(const QString& id) {
  // Runs backwards so that a removal doesn't shift the rows still to be checked.
  for (int row = count() - 1; row >= 0; --row) {
    if (bursts_[row].idText() != id) continue;
    beginRemoveRows(QModelIndex(), row, row);
    bursts_.removeAt(row);
    endRemoveRows();
    Q_EMIT countChanged();
  }
}

int DashboardHeartBursts::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : count(); }

QVariant DashboardHeartBursts::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= count()) return {};
  const PokeHeartBurst& burst = bursts_[index.row()];
  if (role == BurstIdRole) return burst.idText();
  if (role == BurstRole) return QVariant::fromValue(burst);
  return {};
}

QHash<int, QByteArray> DashboardHeartBursts::roleNames() const {
  return {{BurstIdRole, "burstId"}, {BurstRole, "burst"}};
}

}  // namespace duovella
