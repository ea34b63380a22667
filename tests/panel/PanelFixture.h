#pragma once

// The device panel as a host sees it: a FakeHost that registered the module, a host frame window, and
// a theme folder of plain images of known sizes; the run loop on the virtual clock. Host commands go
// through the module's callback, clicks through the screen's input path.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "module/Module.h"
#include "panel/DevicePanel.h"
#include "support/FakeHost.h"
#include "support/HostFixture.h"
#include "support/TestAssets.h"
#include "view/SwitchImageButton.h"

namespace tarvel::test {

// Sizes of the fixture's theme images.
inline constexpr gfx::Size kEntryImage{20, 20};
inline constexpr gfx::Size kDeleteMark{12, 12};
inline constexpr gfx::Size kWifiImage{22, 22};

// Writes a PNG for every theme image the module and its windows load, into a fresh folder, and points
// the theme folder at it. The folder goes away with the object.
class TestTheme {
 public:
  TestTheme();
  ~TestTheme();
  const std::filesystem::path& Folder() const { return folder_; }

 private:
  void Write(const std::string& relative, gfx::Size size, std::uint32_t argb);
  std::filesystem::path folder_;
};

// The panel is placed into the host's frame. It lives until the frame goes in TearDown: the module
// never deletes it.
class PanelFixture : public HostFixture {
 protected:
  static constexpr win::Rect kFrameRect{0, 0, 1000, 700};

  PanelFixture() : HostFixture(kFrameRect) {}
  void SetUp() override;

  // The first "LIBTARVEL_COMMAND_SHOW_WINDOW" (show command 5) and a CHANGE_SIZE to the frame's size.
  void OpenPanel();
  DevicePanel& Panel() const { return *g_devicePanel; }

  // "LIBTARVEL_COMMAND_UPDATE_DEVICE_INFO" with code 2 (Bind) or 0 (Rename) for a device.
  HostDeviceInfo& Device(const std::u16string& id, const std::u16string& firstName = {});
  void Bind(HostDeviceInfo& info, win::WindowHandle deviceKey = nullptr);
  void Rename(HostDeviceInfo& info, win::WindowHandle deviceKey);

  void ClickAt(win::Point screenPoint);
  void Click(win::WindowHandle window);
  // A click on the delete mark of an entry button.
  void ClickDeleteMark(const view::SwitchImageButton& entry);

  view::SwitchImageButton& Entry(std::size_t index) const { return *Panel().Entries().at(index); }
  win::WindowHandle WindowOf(const view::SwitchImageButton& entry) const;
  std::vector<std::string> SentOf(std::initializer_list<std::string_view> names) const;
  // Queues a step for the Wi-Fi dialog's modal loop: `during` runs, then the phone "connects", which
  // ends the dialog.
  void EndWifiDialogWhenIdle(std::function<void()> during = {});
  // The top-most visible top-level window.
  win::WindowHandle TopWindow() const;
  // Screenshot of the frame into the build folder; the path written.
  std::string Screenshot(const std::string& name) const;

  std::unique_ptr<TestTheme> theme;
  win::WindowHandle panelWindow = nullptr;
  std::vector<std::unique_ptr<HostDeviceInfo>> devices;
};

}  // namespace tarvel::test
