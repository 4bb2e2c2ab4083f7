/*
 * Sets the flag and detaches the hooks before running them, so a hook may itself call back in
 * here.
 */
#include "services/SyncCancellation.h"

namespace duovella {

void SyncCancellation::cancel() {
  if (cancelled_) return;
  cancelled_ = true;
  auto hooks = std::move(hooks_);
  hooks_.clear();
  for (auto& hook : hooks) hook();
}

void SyncCancellation::onCancel(std::function<void()> hook) {
  if (cancelled_) {
    hook();
    return;
  }
  hooks_.push_back(std::move(hook));
}

}  // namespace duovella
