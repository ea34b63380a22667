/*
 * Brings the module up inside the host's frame and keeps its panel in step with the frame's size.
 * Start goes in a fixed order, because each step needs the one before: the frame supplies the
 * parent window, registration supplies the callback, and the show command yields the panel that is
 * then sized. Resizing and laying out use that panel, so they belong after a successful Start.
 */
#include "HostSession.h"

#include <tarvel/Commands.h>
#include "win/Screen.h"

namespace tarvel::host {

namespace {

constexpr int kShowNormal = 5;

}  // namespace

HostSession::HostSession(Transcript& transcript, float scale)
    : scale_(scale), bus_(transcript, scale), frame_(scale, u"Tarvel Suite"), panes_(bus_, scale) {
  bus_.SetModuleListener([this](const CommandRequest& r) { panes_.OnModuleCommand(r); });
}

// Members are destroyed in reverse order, so the panes go before the frame and the bus. Clearing
// the listener first keeps a late module command from reaching destroyed panes.
HostSession::~HostSession() { bus_.SetModuleListener(nullptr); }

gfx::Size HostSession::FrameSize() const {
  return gfx::Size{static_cast<int>(kBaseFrameSize.width * scale_),
                   static_cast<int>(kBaseFrameSize.height * scale_)};
}

// On failure the reason is written through error, which must not be null.
bool HostSession::Start(RegisterFunction registerModule, std::string* error) {
  const gfx::Size size = FrameSize();
  win::Screen::Get().SetSize(size);
  if (frame_.Create(size) == nullptr) {
    *error = "cannot create the host frame window";
    return false;
  }
  bus_.Register(registerModule);
  if (!bus_.ModuleListens()) {
    *error = "the module did not install its command callback";
    return false;
  }
  const gfx::Rect panel = frame_.PanelRect();
  bus_.ShowWindow(kShowNormal, frame_.Handle(),
                  HostRect{panel.x, panel.y, panel.x + panel.width, panel.y + panel.height});
  if (bus_.Panel() == nullptr) {
    *error = "the module did not create its panel";
    return false;
  }
  bus_.ChangeSize(panel.width, panel.height);
  return true;
}

void HostSession::Resize(int width, int height) {
  win::Screen::Get().SetSize(gfx::Size{width, height});
  // The frame must have its new size before LayoutPanel, which reads the panel area from it.
  frame_.MoveWindow(gfx::Rect{0, 0, width, height});
  LayoutPanel();
}

void HostSession::LayoutPanel() {
  const gfx::Rect panel = frame_.PanelRect();
  // The host places its child; the panel sizes itself from the command.
  win::MoveWindow(bus_.Panel(), gfx::Rect{panel.x, panel.y, win::GetClientRect(bus_.Panel()).width,
                                          win::GetClientRect(bus_.Panel()).height});
  bus_.ChangeSize(panel.width, panel.height);
  frame_.Invalidate();
}

DeviceInfoBlock& HostSession::Device(const DeviceDescription& description) {
  auto& block = devices_[description.id];
  // The description counts only when the block is made; a later call with the same id returns the
  // existing block and ignores the other fields.
  if (!block) block = std::make_unique<DeviceInfoBlock>(description);
  return *block;
}

DeviceInfoBlock* HostSession::FindDevice(const std::u16string& deviceId) {
  // Uses find because indexing would insert an empty entry for an unknown id.
  const auto it = devices_.find(deviceId);
  return it != devices_.end() ? it->second.get() : nullptr;
}

}  // namespace tarvel::host
