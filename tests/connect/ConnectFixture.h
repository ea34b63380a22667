#pragma once

// A connection window on a FakeHost, in a visible top-level window of 1280 x 800, with theme images of
// known sizes in the host's image table and the run loop on the virtual clock.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "connect/ConnectWindow.h"
#include "gfx/Bitmap.h"
#include "module/HostAbi.h"
#include "support/FakeHost.h"
#include "support/HostFixture.h"

namespace tarvel::test {

// The sizes the fixture's images have.
inline constexpr gfx::Size kHomePicture{520, 300};
inline constexpr gfx::Size kStepIcon{28, 28};
inline constexpr gfx::Size kPhone{110, 190};
inline constexpr gfx::Size kAnimation{220, 40};
inline constexpr gfx::Size kComputer{180, 150};
inline constexpr gfx::Size kToolPicture{60, 60};
// Smaller than the driver animation (160 x 160): what is placed by the animation's width shows it.
inline constexpr gfx::Size kFailurePicture{120, 140};
inline constexpr int kAnimationFrames = 4;
inline constexpr int kAnimationDelayMs = 80;

// Fills the table with plain coloured bitmaps of their own (and keeps them).
class TestImages {
 public:
  explicit TestImages(ImageTable& table);

 private:
  gfx::Bitmap* Add(ImageTable& table, const char* path, gfx::Size size, std::uint32_t argb, int frames = 1);
  std::vector<std::unique_ptr<gfx::Bitmap>> images_;
};

// The host's frame stands in for the device panel.
class ConnectFixture : public HostFixture {
 protected:
  static constexpr win::Rect kScreenRect{0, 0, 1280, 800};

  ConnectFixture() : HostFixture(kScreenRect) {}
  void SetUp() override;
  void TearDown() override;

  // Creates the window the way the device list does, and shows it.
  void CreateWindow(const win::Rect& rect = kScreenRect);
  // A LIBTARVEL_COMMAND_SWITCH_CONNECT record for the window's device, as the panel hands it on.
  void Status(std::int32_t code, const std::function<void(CommandRequest&)>& fill = {});
  void Advance(int ms) { driver.Advance(ms); }
  void Click(win::WindowHandle target) { driver.Click(target); }
  // Commands sent since the last ClearSent, by name.
  std::vector<std::string> Sent() const { return host.SentNames(); }
  win::WindowHandle Child(int id) const { return win::GetDlgItem(window->Handle(), id); }

  std::unique_ptr<TestImages> images;
  std::unique_ptr<ConnectWindow> window;
  HostDeviceInfo info;
  win::WindowHandle deviceKey = reinterpret_cast<win::WindowHandle>(0x5A5A);
};

}  // namespace tarvel::test
