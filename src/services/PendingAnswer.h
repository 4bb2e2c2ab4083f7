#pragma once
// A one-time answer that coroutines can wait for: the first answer resumes every waiter, later
// answers are ignored. Waiters are resumed at once, on the answering caller's stack.

#include <coroutine>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace duovella {

template <typename T>
class PendingAnswer : public std::enable_shared_from_this<PendingAnswer<T>> {
 public:
  static std::shared_ptr<PendingAnswer> create() { return std::shared_ptr<PendingAnswer>(new PendingAnswer); }

  bool isAnswered() const { return value_.has_value(); }
  int waiterCount() const { return int(waiters_.size()); }

  // Returns whether this call was the answer.
  bool answer(T value) {
    if (value_) return false;
    value_ = std::move(value);
    const auto keep = this->shared_from_this();
    std::vector<std::coroutine_handle<>> waiters;
    waiters.swap(waiters_);
    for (std::coroutine_handle<> waiter : waiters) waiter.resume();
    return true;
  }

  struct Awaiter {
    std::shared_ptr<PendingAnswer> state;
    bool await_ready() const noexcept { return state->value_.has_value(); }
    void await_suspend(std::coroutine_handle<> waiter) { state->waiters_.push_back(waiter); }
    T await_resume() const { return *state->value_; }
  };
  Awaiter wait() { return Awaiter{this->shared_from_this()}; }

 private:
  PendingAnswer() = default;
  std::optional<T> value_;
  std::vector<std::coroutine_handle<>> waiters_;
};

}  // namespace duovella
