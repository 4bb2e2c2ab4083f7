#pragma once
// The heart bursts floating over one mascot of the dashboard, keyed by their ids, so that a view
// per burst comes and goes with its own burst while the others keep playing.

#include <QtQml/qqmlregistration.h>

#include <QAbstractListModel>
#include <QList>
#include <QString>

#include "ui/dashboard/stage/PokeHeartBurst.h"

namespace duovella {

class DashboardHeartBursts : public QAbstractListModel {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(int count READ count NOTIFY countChanged FINAL)

 public:
  enum Role { BurstIdRole = Qt::UserRole + 1, BurstRole };

  explicit DashboardHeartBursts(QObject* parent = nullptr);

  int count() const { return int(bursts_.size()); }
  const QList<PokeHeartBurst>& bursts() const { return bursts_; }

  // Appends a fresh poke burst; returns its id.
  Q_INVOKABLE QString appendPoke();
  // Replaces every burst by one fresh catch burst around `emoji`; returns its id.
  Q_INVOKABLE QString replaceWithCatch(const QString& emoji);
  // Removes every burst with this id (none, when it is gone already).
  Q_INVOKABLE void removeById(const QString& id);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

 Q_SIGNALS:
  void countChanged();

 private:
  QString append(const PokeHeartBurst& burst);

  QList<PokeHeartBurst> bursts_;
};

}  // namespace duovella
