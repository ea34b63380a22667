#pragma once

#include <string>

#include "module/HostAbi.h"

namespace tarvel {

// The fields of a host DeviceInfo block that the module reads. A null block reads as all empty.
class DeviceInfoView {
 public:
  explicit DeviceInfoView(const DeviceInfo* info) : info_(info) {}

  std::u16string DeviceId() const;
  std::string VendorKey() const;
  std::string SecondNarrow() const;
  std::u16string FirstName() const;
  std::u16string SecondName() const;
  std::u16string ThirdName() const;
  std::u16string RenameName() const;
  // The first non-empty of the first, second and third display-name choices.
  std::u16string DisplayName() const;

  bool IsNull() const { return info_ == nullptr; }

 private:
  std::u16string Wide(std::size_t offset) const;
  std::string Narrow(std::size_t offset) const;

  const DeviceInfo* info_;
};

}  // namespace tarvel
