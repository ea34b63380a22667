#pragma once

#include <array>
#include <string>

#include <tarvel/HostAbi.h>
#include "Scenario.h"

namespace tarvel::host {

// A phone's DeviceInfo block as the host hands it to the module: 292 bytes of string objects at their
// offsets (inline or malloc'd, as the host's strings are), owned here and rebuilt when a text changes.
class DeviceInfoBlock {
 public:
  explicit DeviceInfoBlock(const DeviceDescription& description);
  ~DeviceInfoBlock();
  DeviceInfoBlock(const DeviceInfoBlock&) = delete;
  DeviceInfoBlock& operator=(const DeviceInfoBlock&) = delete;

  const DeviceDescription& Description() const { return description_; }
  // Replaces the texts and rewrites the block.
  void Update(const DeviceDescription& description);
  DeviceInfo* Get() { return reinterpret_cast<DeviceInfo*>(bytes_.data()); }

 private:
  void Write();
  void Release();

  DeviceDescription description_;
  alignas(8) std::array<unsigned char, DeviceInfo::kSize> bytes_{};
};

}  // namespace tarvel::host
