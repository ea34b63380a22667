#pragma once

// The one place where host commands reach the device panel. OnHostCommand (HostCommands.cpp) calls
// these functions, and only once g_devicePanel exists (NewDevicePanel is the exception: it makes it).
// PanelSeam.cpp forwards each to DevicePanel.

#include <cstdint>

#include "module/HostAbi.h"

namespace tarvel {

class DevicePanel;

// Constructs the panel (no window yet); null while the module is built without one.
DevicePanel* NewDevicePanel();
// Ends a panel: its windows go and its images leave the host's image table (null: nothing happens).
void DeleteDevicePanel(DevicePanel* panel);
// Creates the panel window as a hidden child of `parent` within `rect` (may be null); its handle.
win::WindowHandle CreatePanelWindow(DevicePanel& panel, win::WindowHandle parent, const HostRect* rect);
// A window show command: 0 hides, 5 shows.
void ShowPanel(DevicePanel& panel, std::int32_t showCommand);
void PanelHandleDeviceEvent(DevicePanel& panel, std::int32_t code, void* data);
void PanelResize(DevicePanel& panel, const HostSize& size);
void PanelShowWifiDialog(DevicePanel& panel);
void PanelOnPermissionReply(DevicePanel& panel, CommandRequest& request);
void PanelCheckTypePermissionForLoad(DevicePanel& panel, CommandRequest& request);
void PanelOnPermissionStatusReply(DevicePanel& panel, CommandRequest& request);

}  // namespace tarvel
