/*
 * Answers health queries from samples held in memory. Each query is logged first, then waits if
 * the store is held, and only then looks at scripted errors and samples, so a test can change the
 * outcome while a query is suspended. Observer queries are tracked through weak pointers and run
 * when the test delivers an update.
 */
#include "platform/testing/FakeHealthStore.h"

#include <algorithm>
#include <utility>

namespace duovella {

void FakeHealthStore::setSupported(DataType type, bool supported) {
  if (supported)
    unsupported_.erase(type);
  else
    unsupported_.insert(type);
}

void FakeHealthStore::addQuantitySample(DataType type, Instant start, Instant end, double value) {
  samples_[type].push_back({start, end, value});
}

void FakeHealthStore::addCategorySample(DataType type, Instant start, Instant end, int value) {
  samples_[type].push_back({start, end, double(value)});
}

void FakeHealthStore::clearSamples() { samples_.clear(); }

void FakeHealthStore::setQueryError(DataType type, std::optional<QString> error) {
  if (error)
    queryErrors_[type] = *error;
  else
    queryErrors_.erase(type);
}

void FakeHealthStore::release() {
  // Cleared before resuming, so a resumed coroutine that queries again is not held. The waiter
  // list is emptied up front too, so a coroutine that calls hold() and waits anew joins a fresh
  // list, not the one being walked.
  held_ = false;
  for (std::coroutine_handle<> waiter : std::exchange(waiters_, {})) waiter.resume();
}

int FakeHealthStore::liveObserverCount() const {
  return int(std::count_if(observers_.begin(), observers_.end(), [](const auto& q) { return !q.expired(); }));
}

int FakeHealthStore::deliverUpdate(DataType type, std::optional<QString> error) {
  int called = 0;
  // Iterates over a copy because a handler may register another observer, which would invalidate
  // iterators into observers_. The newcomer is not called in this round.
  const auto observers = observers_;
  for (const auto& weak : observers) {
    const auto query = weak.lock();
    if (!query || query->type() != type) continue;
    ++called;
    // The completion count rises when the observer runs this callback, so it can lag behind the
    // number called.
    query->deliver([this]() { ++completedUpdates_; }, error);
  }
  return called;
}

QCoro::Task<std::optional<QString>> FakeHealthStore::requestAuthorization(std::vector<DataType> readTypes) {
  authorizationRequests_.append(readTypes);
  co_await waitIfHeld();
  // A copy: returning the member itself would move it out.
  co_return std::optional<QString>(authorizationError_);
}

QCoro::Task<HealthStore::Result<std::optional<HealthStore::QuantitySample>>> FakeHealthStore::mostRecentQuantitySample(
    DataType type, Unit unit, Instant start, Instant end) {
  using R = Result<std::optional<QuantitySample>>;
  queries_.append({QueryKind::MostRecent, type, start, end});
  co_await waitIfHeld();
  if (queryErrors_.count(type)) co_return R::failure(queryErrors_[type]);
  // Converting 0 is a probe: it tests whether the requested unit fits the type, not any sample.
  if (!isQuantityType(type) || !convert(0, canonicalUnit(type), unit)) co_return R::failure(QStringLiteral("bad unit"));
  std::optional<QuantitySample> best;
  for (const Stored& s : samples_[type]) {
    if (s.start < start || s.start > end) continue;
    // With >=, the sample added later wins a tie: for ends 10, 20 and 20, the third is returned.
    if (!best || s.end >= best->end) best = QuantitySample{s.start, s.end, s.value};
  }
  co_return R::success(best);
}

QCoro::Task<HealthStore::Result<std::optional<double>>> FakeHealthStore::cumulativeSum(DataType type, Unit unit,
                                                                                       Instant start, Instant end) {
  using R = Result<std::optional<double>>;
  queries_.append({QueryKind::Sum, type, start, end});
  co_await waitIfHeld();
  if (queryErrors_.count(type)) co_return R::failure(queryErrors_[type]);
  if (!isQuantityType(type) || !convert(0, canonicalUnit(type), unit)) co_return R::failure(QStringLiteral("bad unit"));
  // Stays absent when no sample starts in the range, which keeps "no data" distinct from a sum of
  // 0.
  std::optional<double> total;
  for (const Stored& s : samples_[type])
    if (s.start >= start && s.start <= end) total = total.value_or(0) + s.value;
  co_return R::success(total);
}

QCoro::Task<HealthStore::Result<std::vector<HealthStore::CategorySample>>> FakeHealthStore::categorySamples(
    DataType type, Instant start, Instant end) {
  using R = Result<std::vector<CategorySample>>;
  queries_.append({QueryKind::Category, type, start, end});
  co_await waitIfHeld();
  if (queryErrors_.count(type)) co_return R::failure(queryErrors_[type]);
  std::vector<CategorySample> result;
  // Selects by overlap, not by start. For a range of 10 to 20, a sample from 9 to 11 is returned
  // untrimmed, while one from 8 to 10 merely touches the edge and is left out.
  for (const Stored& s : samples_[type])
    if (s.start < end && s.end > start) result.push_back({s.start, s.end, int(s.value)});
  std::stable_sort(result.begin(), result.end(),
                   [](const CategorySample& a, const CategorySample& b) { return a.start < b.start; });
  co_return R::success(std::move(result));
}

std::shared_ptr<HealthStore::ObserverQuery> FakeHealthStore::executeObserverQuery(DataType type,
                                                                                  ObserverQuery::Handler handler) {
  executedObserverTypes_.append(type);
  auto query = std::make_shared<ObserverQuery>(type, std::move(handler));
  // Held weakly, so the caller's pointer keeps the observer alive and dropping it ends the
  // updates.
  observers_.push_back(query);
  return query;
}

void FakeHealthStore::enableBackgroundDelivery(
    DataType type, UpdateFrequency frequency,
    std::function<void(bool success, std::optional<QString> error)> completion) {
  backgroundDeliveries_.append({type, frequency});
  if (completion) completion(true, std::nullopt);
}

}  // namespace duovella
