#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "HostBus.h"
#include "win/Window.h"

namespace tarvel::host {

// What a real host shows inside each connection window: its feature-section list in the left column
// the module reserves ("LIBTARVEL_COMMAND_START_SCAN", "LIBTARVEL_COMMAND_CHANGE_SIZE", shown with
// "LIBTARVEL_COMMAND_SHOW_SECTION" 1) and its device manager beside it once the phone is ready
// ("LIBTARVEL_COMMAND_SHOW_MANAGER").
class DeviceManagerPanes {
 public:
  DeviceManagerPanes(HostBus& bus, float scale);
  ~DeviceManagerPanes();
  // Follows one record the module sent.
  void OnModuleCommand(const CommandRequest& request);
  // The name the manager shows for a connection window's phone.
  void SetDeviceName(win::WindowHandle connectWindow, std::u16string name);

 private:
  class SectionColumn;
  class ManagerView;
  struct Panes;

  Panes* PanesOf(win::WindowHandle connectWindow);
  void Layout(win::WindowHandle connectWindow, const HostRect& column);

  HostBus& bus_;
  float scale_;
  std::map<win::WindowHandle, std::unique_ptr<Panes>> panes_;
};

}  // namespace tarvel::host
