#pragma once

#include <cstdint>

namespace tarvel {

// The observer side of the windows' observer pair (ZEVSubject).
class ZEVObserver {
 public:
  virtual ~ZEVObserver() = default;
  // Data first, event second, as every subject calls it. The base does nothing.
  virtual void Update(void* data, std::int32_t event);
};

}  // namespace tarvel
