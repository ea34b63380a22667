// OnHostCommand: the commands the host delivers, matched by exact name in the order of the table.

#include <array>
#include <cmath>
#include <cstring>

#include "module/Commands.h"
#include "module/DeviceEvent.h"
#include "module/HostString.h"
#include "module/Module.h"
#include "module/ModuleTasks.h"
#include "module/PanelSeam.h"

namespace tarvel {
namespace {

std::int32_t Low32(std::int64_t value) { return static_cast<std::int32_t>(value); }

constexpr float kLargestDpiScale = 10.0f;

void WifiConnectedCommand(DevicePanel* panel, CommandRequest& /*request*/) {
  PanelHandleDeviceEvent(*panel, WifiConnected, nullptr);
}

void PressWifiButtonCommand(DevicePanel* panel, CommandRequest& request) {
  PanelHandleDeviceEvent(*panel, WifiCode, request.data);  // the panel releases the record
}

// Each command carries only the event codes whose data it holds (device information: rename and bind;
// a status record: the two status codes). Another code would make the panel read that data as something
// else (a status record as a Wi-Fi code it then frees), so it is dropped.
void UpdateDeviceInfoCommand(DevicePanel* panel, CommandRequest& request) {
  const std::int32_t code = Low32(request.integer);
  if (code != Rename && code != Bind) return;
  DeviceInfoPair pair{request.window, static_cast<const DeviceInfo*>(request.data)};
  PanelHandleDeviceEvent(*panel, code, &pair);
}

void SwitchConnectCommand(DevicePanel* panel, CommandRequest& request) {
  const std::int32_t code = Low32(request.integer);
  if (code != Status && code != StatusUpdate) {
    ReleaseStatusTexts(request);
    return;
  }
  PanelHandleDeviceEvent(*panel, code, &request);
}

void ChangeSizeCommand(DevicePanel* panel, CommandRequest& request) {
  if (request.pointer == nullptr) return;
  HostSize size;
  std::memcpy(&size, request.pointer, sizeof size);
  PanelResize(*panel, size);
}

// Set once the first panel has a window: the lengths kept per process (layout constants, the guides'
// lengths, the dialogs' drop distance) are scaled with the scale of that panel from then on.
bool g_scaleInUse = false;

// Every new panel asks the host, as the first one did; once a panel has been made, later answers are
// released unread, so that one scale holds for every length of the process.
void ReadDpiScale() {
  CommandRequest request = NewRequest(command::kGetDpiScalePercent);
  SendCommand(request);
  if (request.pointer == nullptr) return;
  auto* scale = static_cast<float*>(request.pointer);
  // A scale that is not a usable factor (not finite, not above 0, or beyond any screen) would give
  // windows of no size or lengths that do not fit an int: the module keeps 1.0 then.
  const bool usable = std::isfinite(*scale) && *scale > 0.0f && *scale <= kLargestDpiScale;
  if (usable && !g_scaleInUse) g_dpiScale = *scale;
  delete scale;  // the host allocated it with new
}

void ShowWindowCommand(DevicePanel* shown, CommandRequest& request) {
  const std::int32_t showCommand = Low32(request.integer);
  if (shown != nullptr) {
    ShowPanel(*shown, showCommand);
    return;
  }
  ReadDpiScale();
  DevicePanel* panel = NewDevicePanel();
  if (panel == nullptr) return;
  // Published before its window exists: the host may call back while the panel creates its children.
  g_devicePanel = panel;
  const win::WindowHandle window =
      CreatePanelWindow(*panel, request.window, static_cast<const HostRect*>(request.pointer));
  if (window == nullptr) {
    // No window (no parent to put it in): no panel, and the next show tries again.
    DeleteDevicePanel(panel);
    g_devicePanel = nullptr;
    return;
  }
  g_scaleInUse = true;
  ShowPanel(*panel, showCommand);
  request.window = window;
}

void ConnectViaWifiCommand(DevicePanel* panel, CommandRequest& /*request*/) { PanelShowWifiDialog(*panel); }

void PermissionReplyCommand(DevicePanel* panel, CommandRequest& request) {
  PanelOnPermissionReply(*panel, request);
}

void CheckTypePermissionCommand(DevicePanel* panel, CommandRequest& request) {
  PanelCheckTypePermissionForLoad(*panel, request);
}

void PermissionStatusCommand(DevicePanel* panel, CommandRequest& request) {
  PanelOnPermissionStatusReply(*panel, request);
}

struct Route {
  const char* name;
  // The panel as loaded once for the call (null before the first show: only the show is routed then).
  void (*handle)(DevicePanel* panel, CommandRequest&);
};

constexpr std::array<Route, 10> kRoutes = {{
    {command::kWifiConnected, WifiConnectedCommand},
    {command::kPressWifiButton, PressWifiButtonCommand},
    {command::kUpdateDeviceInfo, UpdateDeviceInfoCommand},
    {command::kSwitchConnect, SwitchConnectCommand},
    {command::kChangeSize, ChangeSizeCommand},
    {command::kShowWindow, ShowWindowCommand},
    {command::kConnectViaWifi, ConnectViaWifiCommand},
    {command::kRequestAppPermissionAccess, PermissionReplyCommand},
    {command::kDoCheckTypePermissionForLoad, CheckTypePermissionCommand},
    {command::kUpdateAppPermissionAccessStatus, PermissionStatusCommand},
}};

// A command that needs the panel and comes before it is dropped. The Wi-Fi code record and a status's
// texts are the receiver's to release, so dropping them must not leak them.
void Drop(const Route& route, CommandRequest& request) {
  if (route.handle == PressWifiButtonCommand) {
    ReleaseWifiCodeUpdate(static_cast<WifiCodeUpdate*>(request.data));
    request.data = nullptr;
  } else if (route.handle == SwitchConnectCommand) {
    ReleaseStatusTexts(request);
  }
}

}  // namespace

extern "C" void OnHostCommand(CommandRequest* request) {
  if (request == nullptr || request->name == nullptr) return;
  const HostCallScope call;  // counted, so that unloading the module waits for it to return
  try {
    for (const Route& route : kRoutes) {
      if (std::strcmp(route.name, request->name) != 0) continue;
      // Loaded once: a reply thread must not see the panel here and then null (or the next panel) in
      // the handler while the window thread tears it down.
      DevicePanel* const panel = g_devicePanel.load();
      if (panel == nullptr && route.handle != ShowWindowCommand) {
        Drop(route, *request);
      } else {
        route.handle(panel, *request);
      }
      return;
    }
  } catch (...) {
    // A failing handler drops its command; nothing unwinds into the host.
  }
}

}  // namespace tarvel
