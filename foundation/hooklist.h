// Registered hooks: how a lower layer lets the layers above it act without
// knowing them.  The program adds its functions at start-up; the owner of
// the list runs them, in the order they were added, each once (adding one
// twice keeps the first).  Adding, removing and running are safe from
// several threads; a hook runs outside the list's lock, so it may add or
// remove hooks itself.
#pragma once

#include <algorithm>
#include <mutex>
#include <vector>

namespace foundation {

template <class Hook>
class HookList {
 public:
  void add(Hook hook) {
    if (!hook) return;
    std::lock_guard lock(mutex_);
    if (std::find(hooks_.begin(), hooks_.end(), hook) == hooks_.end()) hooks_.push_back(hook);
  }
  void remove(Hook hook) {
    std::lock_guard lock(mutex_);
    hooks_.erase(std::remove(hooks_.begin(), hooks_.end(), hook), hooks_.end());
  }
  // The hooks at this moment, in their order.
  std::vector<Hook> snapshot() const {
    std::lock_guard lock(mutex_);
    return hooks_;
  }
  // Calls every hook with the arguments.
  template <class... Args>
  void run(const Args&... args) const {
    for (Hook hook : snapshot()) hook(args...);
  }

 private:
  mutable std::mutex mutex_;
  std::vector<Hook> hooks_;
};

}  // namespace foundation
