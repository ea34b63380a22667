#pragma once

#include <cstdint>

#include "module/HostAbi.h"

namespace tarvel {

// The codes of DevicePanel::HandleDeviceEvent.
enum DeviceEventCode : std::int32_t {
  Rename = 0,         // data: DeviceInfoPair
  Status = 1,         // data: the whole CommandRequest (code 3 is a status too)
  Bind = 2,           // data: DeviceInfoPair
  StatusUpdate = 3,   // data: the whole CommandRequest
  WifiCode = 4,       // data: WifiCodeUpdate, released by the panel
  WifiConnected = 5,  // no data
};

// The pair that "LIBTARVEL_COMMAND_UPDATE_DEVICE_INFO" hands to the panel; lives for the call only.
struct DeviceInfoPair {
  win::WindowHandle deviceKey;
  const DeviceInfo* info;  // the host's
};

}  // namespace tarvel
