#pragma once

#include <map>
#include <memory>
#include <string>

#include "DeviceInfoBlock.h"
#include "DeviceManagerPanes.h"
#include "HostBus.h"
#include "HostFrame.h"

namespace tarvel::host {

// One run of the host: the bus, the frame window with the module's panel in it, the panes the host
// adds to connection windows, and the phones' DeviceInfo blocks.
class HostSession {
 public:
  HostSession(Transcript& transcript, float scale);
  ~HostSession();

  // The frame's size at scale 1.
  static constexpr gfx::Size kBaseFrameSize{1120, 760};
  // The smallest frame the host accepts, at scale 1: the module's largest dialog (the Notice dialog,
  // 900 x 580 with its border and title band: 902 x 606) still fits on it, and every section holds
  // together from it up.
  static constexpr gfx::Size kMinFrameSize{920, 640};
  gfx::Size FrameSize() const;

  // Registers the module, opens the frame and shows the panel in it as a host does: the first
  // "LIBTARVEL_COMMAND_SHOW_WINDOW", then "LIBTARVEL_COMMAND_CHANGE_SIZE" with the panel's size.
  bool Start(RegisterFunction registerModule, std::string* error);
  // The frame gets a new size (the screen follows); the panel is told.
  void Resize(int width, int height);
  // The panel placed again after the frame's layout changed (the interactive strip).
  void LayoutPanel();

  float Scale() const { return scale_; }
  // A length given at scale 1 (a scenario's click point), at the scale the host runs at.
  int Scaled(int length) const { return static_cast<int>(static_cast<float>(length) * scale_); }

  HostBus& Bus() { return bus_; }
  HostFrame& Frame() { return frame_; }
  DeviceManagerPanes& Panes() { return panes_; }
  // The phone's block, made on first use.
  DeviceInfoBlock& Device(const DeviceDescription& description);
  // The phone's block if there is one.
  DeviceInfoBlock* FindDevice(const std::u16string& deviceId);

 private:
  float scale_;
  HostBus bus_;
  HostFrame frame_;
  DeviceManagerPanes panes_;
  std::map<std::u16string, std::unique_ptr<DeviceInfoBlock>> devices_;
};

}  // namespace tarvel::host
