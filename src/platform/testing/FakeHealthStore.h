#pragma once
// An in-memory health store for tests: samples the test adds, scripted availability, answers and
// failures, a record of every query, and observer updates the test delivers.

#include <QList>
#include <coroutine>
#include <map>
#include <set>

#include "platform/HealthStore.h"

namespace duovella {

class FakeHealthStore : public HealthStore {
  Q_OBJECT
 public:
  enum class QueryKind { MostRecent, Sum, Category };
  struct Query {
    QueryKind kind;
    DataType type;
    Instant start;
    Instant end;
  };
  struct Delivery {
    DataType type;
    UpdateFrequency frequency;
  };

  using HealthStore::HealthStore;

  // Setup.
  void setAvailable(bool available) { available_ = available; }
  void setSupported(DataType type, bool supported);
  // Values in the type's canonical unit (ms, count/min, count).
  void addQuantitySample(DataType type, Instant start, Instant end, double value);
  void addCategorySample(DataType type, Instant start, Instant end, int value);
  void clearSamples();
  // Every query of `type` fails with `error` (absent: queries answer again).
  void setQueryError(DataType type, std::optional<QString> error);
  // The next authorisation requests fail with `error` (absent: they succeed).
  void setAuthorizationError(std::optional<QString> error) { authorizationError_ = std::move(error); }
  // While held, requests and queries wait until release() answers them all.
  void hold() { held_ = true; }
  void release();

  // What happened.
  const QList<std::vector<DataType>>& authorizationRequests() const { return authorizationRequests_; }
  const QList<Query>& queries() const { return queries_; }
  // The types of every observer query executed, in order.
  const QList<DataType>& executedObserverTypes() const { return executedObserverTypes_; }
  const QList<Delivery>& backgroundDeliveries() const { return backgroundDeliveries_; }
  int liveObserverCount() const;
  // Calls the handlers of the live observers of `type`; returns how many were called.
  int deliverUpdate(DataType type, std::optional<QString> error = std::nullopt);
  // How many delivered updates the observers have completed.
  int completedUpdates() const { return completedUpdates_; }

  bool isHealthDataAvailable() const override { return available_; }
  bool supportsType(DataType type) const override { return !unsupported_.count(type); }
  QCoro::Task<std::optional<QString>> requestAuthorization(std::vector<DataType> readTypes) override;
  QCoro::Task<Result<std::optional<QuantitySample>>> mostRecentQuantitySample(DataType type, Unit unit, Instant start,
                                                                              Instant end) override;
  QCoro::Task<Result<std::optional<double>>> cumulativeSum(DataType type, Unit unit, Instant start,
                                                           Instant end) override;
  QCoro::Task<Result<std::vector<CategorySample>>> categorySamples(DataType type, Instant start, Instant end) override;
  std::shared_ptr<ObserverQuery> executeObserverQuery(DataType type, ObserverQuery::Handler handler) override;
  void enableBackgroundDelivery(DataType type, UpdateFrequency frequency,
                                std::function<void(bool success, std::optional<QString> error)> completion) override;

 private:
  struct Stored {
    Instant start;
    Instant end;
    double value;
  };
  struct Hold {
    FakeHealthStore* store;
    bool await_ready() const noexcept { return !store->held_; }
    void await_suspend(std::coroutine_handle<> waiter) { store->waiters_.push_back(waiter); }
    void await_resume() const noexcept {}
  };
  Hold waitIfHeld() { return Hold{this}; }

  bool available_ = true;
  bool held_ = false;
  std::set<DataType> unsupported_;
  std::map<DataType, std::vector<Stored>> samples_;
  std::map<DataType, QString> queryErrors_;
  std::optional<QString> authorizationError_;
  QList<std::vector<DataType>> authorizationRequests_;
  QList<Query> queries_;
  QList<DataType> executedObserverTypes_;
  QList<Delivery> backgroundDeliveries_;
  std::vector<std::weak_ptr<ObserverQuery>> observers_;
  int completedUpdates_ = 0;
  std::vector<std::coroutine_handle<>> waiters_;
};

}  // namespace duovella
