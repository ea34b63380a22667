/*
 * Builds the setting the panel tests run in: a temporary theme folder, the module registered with
 * a fake host, and short helpers that act as that host or as the user. Device events go out
 * through the fake host and clicks through the simulated screen, and both then pump the run loop,
 * so a test can check the outcome as soon as the helper returns. Helpers that reach entries or
 * their windows need the panel to exist, so OpenPanel comes first in a test that uses them.
 */
#include "PanelFixture.h"

#include <unistd.h>
#include <algorithm>
#include <cstdlib>

#include "basic/ZEVUtilityApp.h"
#include "connect/ConnectWindow.h"
#include "gfx/Surface.h"
#include "module/Commands.h"
#include "module/Module.h"
#include "support/TestPaths.h"
#include "win/RunLoop.h"
#include "win/Screen.h"

namespace tarvel::test {
namespace {

// One flat-coloured picture to generate. The path is relative to the theme folder, and the alpha
// byte of 0xFF in the colours below makes each picture opaque.
struct ThemeImage {
  const char* path;  // "/" separated
  gfx::Size size;
  std::uint32_t argb;
};

// Every image of the panel's create handler and of the connection window's table look-ups.
const ThemeImage kThemeImages[] = {
    {"common/connected-phone.png", kEntryImage, 0xFF3A7BD5},
    {"common/device-close-normal.png", kDeleteMark, 0xFFAAAAAA},
    {"common/device-close-pressed.png", kDeleteMark, 0xFF666666},
    {"connect/connect-home.png", {520, 300}, 0xFF9CC3E6},
    {"connect/connect-process-enable.png", {28, 28}, 0xFF2E9E5B},
    {"connect/connect-process-disable.png", {28, 28}, 0xFFBBBBBB},
    {"connect/phone.png", {110, 190}, 0xFF404A5A},
    {"connect/computer.png", {180, 150}, 0xFF5A6A80},
    {"connect/connect-animation.gif", {220, 40}, 0xFF3A8FD8},
    {"connect/connect-break.png", {220, 40}, 0xFFD83A3A},
    {"connect/debug/debug-sucessed.png", {200, 320}, 0xFFE6F2E6},
    {"connect/debug/android-6.0-debug-1.png", {440, 320}, 0xFFE6E6F2},
    {"connect/debug/android-6.0-debug-2.png", {440, 320}, 0xFFF2E6E6},
    {"connect/debug/allow-mtp-access.png", {200, 320}, 0xFFE6E6E6},
    {"connect/debug/back-normal.png", {30, 60}, 0xFF888888},
    {"connect/debug/back-pressed.png", {30, 60}, 0xFF444444},
    {"connect/debug/advance-normal.png", {30, 60}, 0xFF888888},
    {"connect/debug/advance-pressed.png", {30, 60}, 0xFF444444},
    {"connect/deriver-verify.png", {420, 220}, 0xFFE0E0E0},
    {"connect/downloading-driver.gif", {160, 160}, 0xFF3AD88F},
    {"connect/download-failed.png", {160, 160}, 0xFFD87A3A},
    {"connect/my-device-phone.png", {110, 190}, 0xFF405A4A},
    {"connect/detail-normal.png", {24, 24}, 0xFF888888},
    {"connect/detail-pressed.png", {24, 24}, 0xFF444444},
    {"connect/connect-wifi-normal.png", kWifiImage, 0xFF2B7DE9},
    {"connect/connect-wifi-pressed.png", kWifiImage, 0xFFFFFFFF},
    {"connect/wifi-connect-firewall-block.png", {300, 180}, 0xFFDDDDDD},
};

}  // namespace

// The folder is filled before it is announced as the themes directory, so a panel created
// afterwards finds its pictures on disk.
TestTheme::TestTheme() {
  folder_ = NewTempFolder("tarvel-panel-theme-");
  for (const ThemeImage& image : kThemeImages) Write(image.path, image.size, image.argb);
  ZEVUtilityApp::SetProductThemesDir(folder_.string());
}

// The error_code overload reports a failed removal instead of throwing, since an exception leaving
// a destructor would end the test program.
TestTheme::~TestTheme() {
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

// Creates missing parent folders first, so "connect/debug/back-normal.png" gets both levels;
// folders that already exist are no error.
void TestTheme::Write(const std::string& relative, gfx::Size size, std::uint32_t argb) {
  const std::filesystem::path path = folder_ / relative;
  std::filesystem::create_directories(path.parent_path());
  gfx::Surface surface(size);
  surface.Clear(gfx::Colour::FromArgb(argb));
  surface.WritePng(path.string());
}

// The theme and settings are in place before the base class sets up the host. Clearing the log
// last lets tests count only what is sent from here on.
void PanelFixture::SetUp() {
  theme = std::make_unique<TestTheme>();
  UseRepositorySettings();
  HostFixture::SetUp();
  host.ClearSent();  // the registration records
}

// The size change is needed even though the size is the same as in the show: the Wi-Fi button
// stays at 0,0 until the first resize places it.
void PanelFixture::OpenPanel() {
  panelWindow = host.ShowWindow(5, frame.Handle(), HostRect{0, 0, kFrameRect.width, kFrameRect.height});
  host.ChangeSize(kFrameRect.width, kFrameRect.height);
  Pump();
}

// Each record is a separate heap object owned by the fixture, so a returned reference stays valid
// when later calls make the vector grow. Calling twice with one id gives two records.
HostDeviceInfo& PanelFixture::Device(const std::u16string& id, const std::u16string& firstName) {
  devices.push_back(std::make_unique<HostDeviceInfo>());
  HostDeviceInfo& info = *devices.back();
  // Every field the module reads holds a string object of its own, as in the host's record.
  info.SetDeviceId(id).SetVendorKey("04e8").SetNarrow(DeviceInfo::kSecondNarrow, "");
  info.SetFirstName(firstName).SetSecondName(u"").SetThirdName(u"").SetRenameName(u"");
  return info;
}

void PanelFixture::Bind(HostDeviceInfo& info, win::WindowHandle deviceKey) {
  host.UpdateDeviceInfo(2, info, deviceKey);
  Pump();
}

// The key picks the entry to rename; one that matches no entry changes nothing.
void PanelFixture::Rename(HostDeviceInfo& info, win::WindowHandle deviceKey) {
  host.UpdateDeviceInfo(0, info, deviceKey);
  Pump();
}

void PanelFixture::ClickAt(win::Point at) {
  win::Screen::Get().MouseMove(at);
  win::Screen::Get().MouseDown(at);
  win::Screen::Get().MouseUp(at);
  Pump();
}

// Aims at the middle in screen coordinates: a window at x 100 with width 25 is clicked at 112, as
// the halving rounds down.
void PanelFixture::Click(win::WindowHandle window) {
  const win::Rect r = win::GetWindowRect(window);
  ClickAt(win::Point{r.x + r.width / 2, r.y + r.height / 2});
}

// The mark's rectangle is relative to the entry's client area, so the entry's screen origin is
// added before clicking.
void PanelFixture::ClickDeleteMark(const view::SwitchImageButton& entry) {
  const win::Rect mark = entry.DeleteMarkRect();
  const win::Point origin = win::ClientToScreen(entry.Handle(), win::Point{0, 0});
  ClickAt(win::Point{origin.x + mark.x + mark.width / 2, origin.y + mark.y + mark.height / 2});
}

win::WindowHandle PanelFixture::WindowOf(const view::SwitchImageButton& entry) const {
  ConnectWindow* window = Panel().ConnectionWindowOfEntry(&entry);
  return window != nullptr ? window->Handle() : nullptr;
}

// Keeps the sending order and repeats, so tests can compare sequences and not just presence.
std::vector<std::string> PanelFixture::SentOf(std::initializer_list<std::string_view> names) const {
  std::vector<std::string> picked;
  for (const std::string& name : host.SentNames()) {
    if (std::find(names.begin(), names.end(), name) != names.end()) picked.push_back(name);
  }
  return picked;
}

// Call this before the action that opens the dialog, because that action returns only after the
// dialog's loop ends. The callback is captured by copy and so outlives this call.
void PanelFixture::EndWifiDialogWhenIdle(std::function<void()> during) {
  win::RunLoop::Get().PostIdleTask([this, during] {
    if (during) during();
    host.Deliver(command::kWifiConnected);
  });
}

win::WindowHandle PanelFixture::TopWindow() const { return driver.TopWindow(); }

std::string PanelFixture::Screenshot(const std::string& name) const {
  const std::string path = (BuildDir() / (name + ".png")).string();
  win::Screen::Get().WriteWindowScreenshot(frame.Handle(), path);
  return path;
}

}  // namespace tarvel::test
