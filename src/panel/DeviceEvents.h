#pragma once

#include "module/DeviceEvent.h"
#include "win/Message.h"

namespace tarvel {

// Program messages of the device panel (their values are the host's too: it may post WM_DEVICE_EVENT).
inline constexpr win::MessageId WM_DEVICE_EVENT = win::Msg::User + 100;  // wParam code, lParam data
inline constexpr win::MessageId WM_REMOVE_ENTRY = 6000;  // wParam entry button, lParam last-entry flag

}  // namespace tarvel
