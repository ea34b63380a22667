// Forwarding from the host commands to the device panel.

#include "module/PanelSeam.h"

#include "module/Module.h"
#include "panel/DevicePanel.h"
#include "permission/PermissionFlow.h"

namespace tarvel {

DevicePanel* NewDevicePanel() { return new DevicePanel; }

void DeleteDevicePanel(DevicePanel* panel) { delete panel; }

win::WindowHandle CreatePanelWindow(DevicePanel& panel, win::WindowHandle parent, const HostRect* rect) {
  const gfx::Rect placed =
      rect != nullptr ? gfx::Rect::FromLTRB(rect->left, rect->top, rect->right, rect->bottom) : gfx::Rect{};
  return panel.Create(parent, placed, {}, win::Style::StandardChild, 0, 0);
}

void ShowPanel(DevicePanel& panel, std::int32_t showCommand) { panel.ShowWindow(showCommand != 0); }

void PanelHandleDeviceEvent(DevicePanel& panel, std::int32_t code, void* data) {
  panel.HandleDeviceEvent(code, data);
}

void PanelResize(DevicePanel& panel, const HostSize& size) { panel.ResizePanel(size); }

void PanelShowWifiDialog(DevicePanel& panel) { panel.ShowWifiDialog(); }

namespace {

// How the flow finds a phone's permission dialog, later, on the window thread: in the panel the
// command came to, as long as it is the module's panel (the host's teardown may end it meanwhile;
// the pointer is compared, never followed, until then).
PermissionLookup DialogsOf(DevicePanel& panel) {
  return [postedFor = &panel](const std::u16string& deviceId) -> PermissionDialog* {
    DevicePanel* const current = g_devicePanel.load();
    return current != nullptr && current == postedFor ? current->PermissionDialogOf(deviceId) : nullptr;
  };
}

}  // namespace

// The permission commands may come on any thread: the flow reads them there and posts the rest.
void PanelOnPermissionReply(DevicePanel& panel, CommandRequest& request) {
  OnPermissionReply(DialogsOf(panel), request);
}

void PanelCheckTypePermissionForLoad(DevicePanel& panel, CommandRequest& request) {
  CheckTypePermissionForLoad(DialogsOf(panel), request);
}

void PanelOnPermissionStatusReply(DevicePanel& panel, CommandRequest& request) {
  OnPermissionStatusReply(DialogsOf(panel), request);
}

}  // namespace tarvel
