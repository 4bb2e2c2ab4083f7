#pragma once
// The outcome of a backend call: the value, or the SyncFailure that stopped it.

#include <utility>
#include <variant>

#include "sync/SyncFailure.h"

namespace duovella {

template <typename T>
class Result {
 public:
  Result(T value) : value_(std::in_place_index<0>, std::move(value)) {}
  Result(SyncFailure failure) : value_(std::in_place_index<1>, std::move(failure)) {}
  Result(CoupleSyncError error) : value_(std::in_place_index<1>, SyncFailure(std::move(error))) {}

  bool ok() const { return value_.index() == 0; }
  explicit operator bool() const { return ok(); }
  // Only valid when ok().
  const T& value() const { return std::get<0>(value_); }
  T& value() { return std::get<0>(value_); }
  // Only valid when !ok().
  const SyncFailure& failure() const { return std::get<1>(value_); }
  // The failure's user-facing text, or an empty text when the call succeeded.
  QString errorDescription() const { return ok() ? QString() : failure().localizedDescription(); }

  bool operator==(const Result&) const = default;

 private:
  std::variant<T, SyncFailure> value_;
};

template <>
class Result<void> {
 public:
  Result() = default;
  Result(SyncFailure failure) : failure_(std::move(failure)) {}
  Result(CoupleSyncError error) : failure_(SyncFailure(std::move(error))) {}

  bool ok() const { return !failure_.has_value(); }
  explicit operator bool() const { return ok(); }
  const SyncFailure& failure() const { return *failure_; }
  QString errorDescription() const { return ok() ? QString() : failure_->localizedDescription(); }

  bool operator==(const Result&) const = default;

 private:
  std::optional<SyncFailure> failure_;
};

}  // namespace duovella
