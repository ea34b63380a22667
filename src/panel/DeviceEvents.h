#pragma once

#include <cstdint>
#include <utility>

#include "module/DeviceEvent.h"
#include "module/HostString.h"
#include "win/Message.h"
#include "win/Window.h"

namespace tarvel {

// Program messages of the device panel (their values are the host's too: it may post WM_DEVICE_EVENT).
inline constexpr win::MessageId WM_DEVICE_EVENT = win::Msg::User + 100;  // wParam code, lParam data
inline constexpr win::MessageId WM_REMOVE_ENTRY = 6000;  // wParam entry button, lParam last-entry flag

// Posts a device event to the panel, as a host may instead of handing it to the command callback. The
// panel releases a WifiCodeUpdate (other data stays the poster's), so the post registers that release
// for a message dropped before delivery because the panel went. False, with nothing posted and the data
// still the poster's, when the panel is gone.
inline bool PostDeviceEvent(win::WindowHandle panel, std::int32_t code, void* data) {
  win::DropHandler release;
  if (code == DeviceEventCode::WifiCode)
    release = [](const win::Message& m) { ReleaseWifiCodeUpdate(m.PointerAs<WifiCodeUpdate>()); };
  return win::PostMessage(panel, WM_DEVICE_EVENT, static_cast<win::WParam>(code),
                          reinterpret_cast<win::LParam>(data), std::move(release));
}

}  // namespace tarvel
