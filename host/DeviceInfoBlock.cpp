/*
 * Builds the byte block of string objects that describes a phone, and gives back their storage.
 * The constructor fills the block from a kept copy of the description, Update releases the old
 * strings before it writes new ones at the same address, and the destructor releases the last set.
 */
#include "DeviceInfoBlock.h"

#include <cstring>

#include <tarvel/HostString.h>

namespace tarvel::host {

namespace {

// These two lists drive Release, so a field that Write fills must stand in the one for its
// character type, or its storage is not given back.
constexpr std::size_t kWideFields[] = {DeviceInfo::kDeviceId, DeviceInfo::kThirdName, DeviceInfo::kSecondName,
                                       DeviceInfo::kFirstName, DeviceInfo::kRenameName};
constexpr std::size_t kNarrowFields[] = {DeviceInfo::kVendorKey, DeviceInfo::kSecondNarrow};

}  // namespace

DeviceInfoBlock::DeviceInfoBlock(const DeviceDescription& description) : description_(description) {
  Write();
}

DeviceInfoBlock::~DeviceInfoBlock() { Release(); }

void DeviceInfoBlock::Update(const DeviceDescription& description) {
  // Must come before Write, whose memset would wipe the block's pointers to the old strings'
  // storage.
  Release();
  description_ = description;
  Write();
}

void DeviceInfoBlock::Write() {
  std::memset(bytes_.data(), 0, bytes_.size());
  auto wide = [&](std::size_t offset, const std::u16string& text) {
    WriteHostStringAt(bytes_.data(), offset, MakeHostString<char16_t>(text));
  };
  auto narrow = [&](std::size_t offset, const std::string& text) {
    WriteHostStringAt(bytes_.data(), offset, MakeHostString<char>(text));
  };
  wide(DeviceInfo::kDeviceId, description_.id);
  narrow(DeviceInfo::kVendorKey, description_.vendor);
  narrow(DeviceInfo::kSecondNarrow, description_.secondNarrow);
  wide(DeviceInfo::kThirdName, description_.thirdName);
  wide(DeviceInfo::kSecondName, description_.secondName);
  wide(DeviceInfo::kFirstName, description_.name);
  wide(DeviceInfo::kRenameName, description_.renameName);
}

void DeviceInfoBlock::Release() {
  // The second parameter only carries the character type for deduction.
  auto release = [&]<typename Char>(std::size_t offset, Char) {
    HostString<Char> s;
    std::memcpy(&s, bytes_.data() + offset, sizeof s);
    ReleaseHostString(s);
  };
  for (std::size_t offset : kWideFields) release(offset, char16_t{});
  for (std::size_t offset : kNarrowFields) release(offset, char{});
  std::memset(bytes_.data(), 0, bytes_.size());
}

}  // namespace tarvel::host
