// Forwarding from the host commands to the device panel. The panel arrives with src/panel; until then
// the module has no panel (NewDevicePanel answers null) and the other functions are never reached,
// because OnHostCommand calls them only while g_devicePanel exists.

#include "module/PanelSeam.h"

namespace tarvel {

DevicePanel* NewDevicePanel() { return nullptr; }

win::WindowHandle CreatePanelWindow(DevicePanel& /*panel*/, win::WindowHandle /*parent*/,
                                    const HostRect* /*rect*/) {
  return nullptr;
}

void ShowPanel(DevicePanel& /*panel*/, std::int32_t /*showCommand*/) {}

void PanelHandleDeviceEvent(DevicePanel& /*panel*/, std::int32_t /*code*/, void* /*data*/) {}

void PanelResize(DevicePanel& /*panel*/, const HostSize& /*size*/) {}

void PanelShowWifiDialog(DevicePanel& /*panel*/) {}

void PanelOnPermissionReply(DevicePanel& /*panel*/, CommandRequest& /*request*/) {}

void PanelCheckTypePermissionForLoad(DevicePanel& /*panel*/, CommandRequest& /*request*/) {}

void PanelOnPermissionStatusReply(DevicePanel& /*panel*/, CommandRequest& /*request*/) {}

}  // namespace tarvel
