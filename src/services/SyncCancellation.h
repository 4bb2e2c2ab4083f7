#pragma once
// A cancellation flag shared by a background pass and whoever may stop it; cancelling also runs
// the hooks the pass registered (such as aborting its network call) and never blocks.

#include <functional>
#include <vector>

namespace duovella {

class SyncCancellation {
 public:
  bool isCancelled() const { return cancelled_; }
  void cancel();
  // Runs `hook` on cancellation, or at once when already cancelled.
  void onCancel(std::function<void()> hook);

 private:
  bool cancelled_ = false;
  std::vector<std::function<void()>> hooks_;
};

}  // namespace duovella
