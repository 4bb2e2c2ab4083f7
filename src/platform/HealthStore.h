#pragma once
// The device's health data store as the app sees it: read-only queries over quantity and category
// samples, read authorisation, and observers that are told when samples of a type change.

#include <qcoro/qcorotask.h>

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/Instant.h"

namespace duovella {

class HealthStore : public QObject {
  Q_OBJECT
 public:
  enum class DataType {
    HeartRateVariabilitySDNN,
    HeartRate,
    RestingHeartRate,
    StepCount,
    SleepAnalysis,
  };

  enum class Unit {
    Count,
    CountPerMinute,
    Milliseconds,
  };

  enum class UpdateFrequency {
    Immediate,
    Hourly,
    Daily,
  };

  // Category values of sleep analysis.
  enum SleepValue : int {
    InBed = 0,
    AsleepUnspecified = 1,
    Awake = 2,
    AsleepCore = 3,
    AsleepDeep = 4,
    AsleepREM = 5,
  };

  struct QuantitySample {
    Instant start;
    Instant end;
    double value = 0;  // in the unit the query asked for
    bool operator==(const QuantitySample&) const = default;
  };

  struct CategorySample {
    Instant start;
    Instant end;
    int value = 0;
    bool operator==(const CategorySample&) const = default;
  };

  // The answer of a query: a value, or the store's error text.
  template <typename T>
  struct Result {
    T value{};
    std::optional<QString> error;
    bool ok() const { return !error.has_value(); }
    static Result success(T v) { return Result{std::move(v), std::nullopt}; }
    static Result failure(QString text) { return Result{T{}, std::move(text)}; }
  };

  // A running observer query. The store calls its handler while the handle is alive; dropping
  // the last handle ends the query.
  class ObserverQuery {
   public:
    // Called with a completion the observer must call once it has handled the change, and an
    // error text when the store could not tell what changed.
    using Handler = std::function<void(std::function<void()> completion, std::optional<QString> error)>;
    ObserverQuery(DataType type, Handler handler) : type_(type), handler_(std::move(handler)) {}
    DataType type() const { return type_; }
    void deliver(std::function<void()> completion, std::optional<QString> error) const {
      handler_(std::move(completion), std::move(error));
    }

   private:
    DataType type_;
    Handler handler_;
  };

  using QObject::QObject;
  ~HealthStore() override = default;

  static bool isQuantityType(DataType type) { return type != DataType::SleepAnalysis; }
  // The unit a quantity type is kept in; other compatible units are converted from it.
  static Unit canonicalUnit(DataType type);
  // The value converted between units, or absent when the units measure different things.
  static std::optional<double> convert(double value, Unit from, Unit to);

  virtual bool isHealthDataAvailable() const = 0;
  virtual bool supportsType(DataType type) const = 0;

  // Asks to share nothing and to read `readTypes`. Answers absent once the user has answered,
  // or the store's error text.
  virtual QCoro::Task<std::optional<QString>> requestAuthorization(std::vector<DataType> readTypes) = 0;

  // Of the quantity samples of `type` that start inside [start, end], the one that ends last.
  virtual QCoro::Task<Result<std::optional<QuantitySample>>> mostRecentQuantitySample(DataType type, Unit unit,
                                                                                      Instant start, Instant end) = 0;

  // Sum of the quantity samples of `type` that start inside [start, end]; absent without samples.
  virtual QCoro::Task<Result<std::optional<double>>> cumulativeSum(DataType type, Unit unit, Instant start,
                                                                   Instant end) = 0;

  // Category samples of `type` that overlap (start, end), sorted by start time.
  virtual QCoro::Task<Result<std::vector<CategorySample>>> categorySamples(DataType type, Instant start,
                                                                           Instant end) = 0;

  // Starts an observer query for `type`; the handler runs on the event loop, never inside this call.
  virtual std::shared_ptr<ObserverQuery> executeObserverQuery(DataType type, ObserverQuery::Handler handler) = 0;

  // Lets changes of `type` wake the app at most at `frequency`; the completion gets success or an
  // error text.
  virtual void enableBackgroundDelivery(DataType type, UpdateFrequency frequency,
                                        std::function<void(bool success, std::optional<QString> error)> completion) = 0;
};

}  // namespace duovella
