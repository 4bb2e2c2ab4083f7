#pragma once
// Runs a coroutine from a test and keeps its result for the test to wait on.

#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

namespace duovella::testing {

template <typename T>
class CapturedTask {
 public:
  explicit CapturedTask(QCoro::Task<T> task) : result_(std::make_shared<std::optional<T>>()) {
    run(std::move(task), result_, count_);
  }
  bool done() const { return result_->has_value(); }
  // How many results arrived; anything but 0 or 1 is a fault.
  int resultCount() const { return *count_; }
  const T& result() const { return **result_; }

 private:
  static QCoro::Task<void> run(QCoro::Task<T> task, std::shared_ptr<std::optional<T>> out, std::shared_ptr<int> count) {
    T value = co_await std::move(task);
    *out = std::move(value);
    ++*count;
  }
  std::shared_ptr<std::optional<T>> result_;
  std::shared_ptr<int> count_ = std::make_shared<int>(0);
};

}  // namespace duovella::testing
