#pragma once

// Internal to the Windows back end: the addresses of the drawing objects this library made and that
// still live, so that a pointer a host handed over (an HFONT, a GDI+ font or bitmap, passed on as a
// gfx::Font* or gfx::Bitmap*) is told apart from our own without reading memory it may not have.

#include <mutex>
#include <unordered_set>

namespace gfx::gdiplus {

class LiveObjects {
 public:
  void Add(const void* object) {
    std::lock_guard lock(mutex_);
    objects_.insert(object);
  }
  void Remove(const void* object) {
    std::lock_guard lock(mutex_);
    objects_.erase(object);
  }
  bool Contains(const void* object) const {
    std::lock_guard lock(mutex_);
    return objects_.contains(object);
  }

 private:
  mutable std::mutex mutex_;
  std::unordered_set<const void*> objects_;
};

}  // namespace gfx::gdiplus
