/*
 * Reads text fields out of a host DeviceInfo block by byte offset. The named accessors all go
 * through Wide or Narrow, where a null block becomes an empty string, and return strings of their
 * own that do not point into the block.
 */
#include "module/DeviceInfo.h"

#include "module/HostString.h"

namespace tarvel {

std::u16string DeviceInfoView::Wide(std::size_t offset) const {
  return info_ == nullptr ? std::u16string() : ReadHostStringAt<char16_t>(info_->bytes, offset);
}

std::string DeviceInfoView::Narrow(std::size_t offset) const {
  return info_ == nullptr ? std::string() : ReadHostStringAt<char>(info_->bytes, offset);
}

std::u16string DeviceInfoView::DeviceId() const { return Wide(DeviceInfo::kDeviceId); }
std::string DeviceInfoView::VendorKey() const { return Narrow(DeviceInfo::kVendorKey); }
std::string DeviceInfoView::SecondNarrow() const { return Narrow(DeviceInfo::kSecondNarrow); }
std::u16string DeviceInfoView::FirstName() const { return Wide(DeviceInfo::kFirstName); }
std::u16string DeviceInfoView::SecondName() const { return Wide(DeviceInfo::kSecondName); }
std::u16string DeviceInfoView::ThirdName() const { return Wide(DeviceInfo::kThirdName); }
std::u16string DeviceInfoView::RenameName() const { return Wide(DeviceInfo::kRenameName); }

std::u16string DeviceInfoView::DisplayName() const {
  // The list order is the priority, not the order in memory: offsets 220, 196, then 172. Later
  // names are not read once one has text.
  for (std::size_t offset : {DeviceInfo::kFirstName, DeviceInfo::kSecondName, DeviceInfo::kThirdName}) {
    std::u16string name = Wide(offset);
    if (!name.empty()) return name;
  }
  return {};
}

}  // namespace tarvel
