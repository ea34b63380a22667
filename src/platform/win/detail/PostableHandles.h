#pragma once

// Internal to the window system: the handles of the windows that take posted messages, for every back
// end. A window leaves the set when its destruction begins, so a post after that answers false. Read
// from any thread (PostMessage may come from any), changed on the window thread.

#include <cstdint>
#include <mutex>
#include <unordered_set>

#include "win/WindowHandle.h"

namespace win::detail {

class PostableHandles {
 public:
  void Add(WindowHandle handle) {
    std::lock_guard lock(mutex_);
    handles_.insert(reinterpret_cast<std::uintptr_t>(handle));
  }
  void Remove(WindowHandle handle) {
    std::lock_guard lock(mutex_);
    handles_.erase(reinterpret_cast<std::uintptr_t>(handle));
  }
  bool Contains(WindowHandle handle) const {
    std::lock_guard lock(mutex_);
    return handles_.contains(reinterpret_cast<std::uintptr_t>(handle));
  }

 private:
  mutable std::mutex mutex_;
  std::unordered_set<std::uintptr_t> handles_;
};

}  // namespace win::detail
