// The device panel window: creation, the images it shares, layout, painting and the routing of the
// host's device events.

#include <gmock/gmock.h>

#include "PanelFixture.h"
#include "connect/ConnectWindow.h"
#include "connect/SolutionRequests.h"
#include "connect/UsbDebugSolutions.h"
#include "gfx/Bitmap.h"
#include "gfx/Surface.h"
#include "module/Commands.h"
#include "module/HostString.h"
#include "module/Module.h"
#include "win/Screen.h"

namespace tarvel::test {
namespace {

using ::testing::ElementsAre;

class DevicePanelTest : public PanelFixture {};

TEST_F(DevicePanelTest, FirstShowCreatesThePanelAndFillsTheImageTable) {
  panelWindow = host.ShowWindow(5, frame.Handle(), HostRect{0, 0, 900, 600});
  ASSERT_NE(g_devicePanel, nullptr);
  EXPECT_EQ(panelWindow, Panel().Handle());
  EXPECT_EQ(win::GetParent(panelWindow), frame.Handle());
  EXPECT_TRUE(win::IsWindowVisible(panelWindow));
  EXPECT_EQ(win::GetClientRect(panelWindow), (win::Rect{0, 0, 900, 600}));
  EXPECT_EQ(Panel().BarHeight(), 60);

  // 22 images for the connection windows, under their backslash paths; the panel keeps its own.
  for (const char* path :
       {"connect\\connect-home.png", "connect\\connect-animation.gif", "connect\\detail-pressed.png",
        "connect\\debug\\android-6.0-debug-2.png", "connect\\wifi-connect-firewall-block.png"}) {
    ASSERT_TRUE(host.Images().count(path)) << path;
    EXPECT_NE(host.Images().at(path), nullptr) << path;
  }
  EXPECT_EQ(host.Images().size(), 22u);
  EXPECT_FALSE(host.Images().count("common\\connected-phone.png"));
  EXPECT_FALSE(host.Images().count("connect\\connect-wifi-normal.png"));

  // Later shows only hide and show, and leave offset 72 alone.
  EXPECT_EQ(host.ShowWindow(0, frame.Handle()), frame.Handle());
  EXPECT_FALSE(win::IsWindowVisible(panelWindow));
  host.ShowWindow(5, frame.Handle());
  EXPECT_TRUE(win::IsWindowVisible(panelWindow));
  EXPECT_EQ(g_devicePanel.load()->Handle(), panelWindow);
  EXPECT_EQ(host.CountSent(command::kBindingButton), 1u);
}

TEST_F(DevicePanelTest, APanelThatGoesAwayTakesItsImagesOutOfTheHostsTable) {
  gfx::Bitmap hostsOwn(4, 4);
  host.Images()["common\\close-normal.png"] = &hostsOwn;
  {
    DevicePanel panel;
    ASSERT_NE(panel.Create(frame.Handle(), win::Rect{0, 0, 800, 600}), nullptr);
    EXPECT_EQ(host.Images().size(), 23u);
    ASSERT_EQ(panel.Entries().size(), 1u);
  }
  EXPECT_EQ(host.Images().size(), 1u);
  EXPECT_EQ(host.Images().at("common\\close-normal.png"), &hostsOwn);
}

TEST_F(DevicePanelTest, AHostThatAnswersTheFirstEntryWithADeviceBindsItToThatEntry) {
  // A phone that is plugged in already: the host reports it as soon as it hears of the first entry.
  HostDeviceInfo& pixel = Device(u"serial-1", u"Pixel");
  bool answered = false;
  host.OnSend(command::kBindingButton, [&](CommandRequest&) {
    if (answered) return;
    answered = true;
    host.UpdateDeviceInfo(2, pixel, nullptr);
  });
  OpenPanel();
  ASSERT_TRUE(answered);
  ASSERT_EQ(Panel().Entries().size(), 1u);
  EXPECT_EQ(Entry(0).Text(), u"Pixel");
  EXPECT_EQ(Panel().BoundIdOf(&Entry(0)), std::u16string(u"serial-1"));
  EXPECT_TRUE(Panel().UnboundPool().empty());
  EXPECT_EQ(Panel().CurrentEntry(), &Entry(0));
  EXPECT_EQ(host.CountSent(command::kSwitchDevice), 1u);
  EXPECT_EQ(host.SentNamed(command::kBindingDevice).at(0).window, Entry(0).Handle());
}

TEST_F(DevicePanelTest, AMissingThemeImageLeavesANullTableEntry) {
  std::filesystem::remove(theme->Folder() / "connect/phone.png");
  OpenPanel();
  ASSERT_TRUE(host.Images().count("connect\\phone.png"));
  EXPECT_EQ(host.Images().at("connect\\phone.png"), nullptr);
  EXPECT_EQ(Panel().Entries().size(), 1u);
}

TEST_F(DevicePanelTest, ResizePlacesTheWifiButtonAndTheCurrentConnectionWindow) {
  panelWindow = host.ShowWindow(5, frame.Handle(), HostRect{0, 0, 1000, 640});
  // Before the first resize the button exists but has not been placed.
  EXPECT_EQ(win::GetWindowRelativeRect(Panel().WifiButton().Handle()).Origin(), (win::Point{0, 0}));

  host.ChangeSize(800, 500);
  Pump();
  const win::Rect wifi = win::GetWindowRelativeRect(Panel().WifiButton().Handle());
  EXPECT_EQ(wifi.Right(), 790);
  EXPECT_EQ(wifi.y, (60 - wifi.height) / 2);
  EXPECT_GT(wifi.height, 0);
  EXPECT_EQ(win::GetClientRect(panelWindow), (win::Rect{0, 0, 800, 500}));
  EXPECT_EQ(win::GetWindowRelativeRect(WindowOf(Entry(0))), (win::Rect{0, 60, 800, 440}));
}

TEST_F(DevicePanelTest, AtOneAndAHalfTheBarAndItsGapsScale) {
  host.SetDpiScale(1.5f);
  OpenPanel();
  Bind(Device(u"serial-1", u"Pixel"));
  Bind(Device(u"serial-2", u"Galaxy"));
  host.ChangeSize(800, 500);
  Pump();
  EXPECT_EQ(Panel().BarHeight(), 90);
  const win::Rect wifi = win::GetWindowRelativeRect(Panel().WifiButton().Handle());
  EXPECT_EQ(wifi.Right(), 800 - 15);
  EXPECT_EQ(wifi.y, (90 - wifi.height) / 2);
  const win::Rect first = win::GetWindowRelativeRect(Entry(0).Handle());
  EXPECT_EQ(first.Origin(), (win::Point{3, 4}));
  EXPECT_EQ(win::GetWindowRelativeRect(Entry(1).Handle()).x, first.Right() + 6);
  EXPECT_EQ(win::GetWindowRelativeRect(WindowOf(Entry(0))), (win::Rect{0, 90, 800, 410}));
}

TEST_F(DevicePanelTest, AWindowThatMissedAResizeTakesTheContentSizeWhenSelected) {
  OpenPanel();
  Bind(Device(u"serial-1", u"Pixel"));
  Bind(Device(u"serial-2", u"Galaxy"));
  host.ChangeSize(900, 520);
  Pump();
  Click(Entry(1).Handle());
  EXPECT_EQ(win::GetWindowRelativeRect(WindowOf(Entry(1))), (win::Rect{0, 60, 900, 460}));
}

TEST_F(DevicePanelTest, PaintShowsTheAccentStripTheBarAndThePage) {
  OpenPanel();
  win::Screen& screen = win::Screen::Get();
  const std::uint32_t accent = 0xFF2B7DE9;  // "color:title:category:select:background"
  const std::uint32_t bar = 0xFFF3F5F8;     // "color:tarvel:devicelist:background"
  EXPECT_EQ(screen.PixelAt({500, 0}), accent);
  EXPECT_EQ(screen.PixelAt({500, 2}), accent);
  EXPECT_EQ(screen.PixelAt({500, 3}), bar);
  EXPECT_EQ(screen.PixelAt({500, 59}), bar);
}

TEST_F(DevicePanelTest, StatusesReachTheEntrysConnectionWindow) {
  OpenPanel();
  HostDeviceInfo& pixel = Device(u"serial-1", u"Pixel");
  Bind(pixel);
  ConnectWindow* window = Panel().ConnectionWindowOf(u"serial-1");
  ASSERT_NE(window, nullptr);

  for (std::int64_t code : {1, 3}) {
    host.SwitchConnect(code, [&](CommandRequest& r) {
      r.statusCode = code == 1 ? 1 : 18;
      r.data = pixel.Get();
      r.window = Entry(0).Handle();
    });
  }
  EXPECT_EQ(window->Section(), Authorize);
  EXPECT_EQ(window->DeviceId(), u"serial-1");

  // A status for a key that matches no entry, and unknown status codes, change nothing here.
  host.SwitchConnect(1, [&](CommandRequest& r) {
    r.statusCode = 2;
    r.data = pixel.Get();
    r.window = reinterpret_cast<win::WindowHandle>(0x1234);
  });
  EXPECT_EQ(window->Section(), Authorize);
  for (std::int32_t code : {99, -7}) {
    host.SwitchConnect(1, [&](CommandRequest& r) {
      r.statusCode = code;
      r.data = pixel.Get();
      r.window = Entry(0).Handle();
    });
    EXPECT_EQ(window->Section(), Home) << code;
  }
}

TEST_F(DevicePanelTest, EventCodesThatDoNotBelongToTheCommandAreDropped) {
  OpenPanel();
  HostDeviceInfo& pixel = Device(u"serial-1", u"Pixel");
  Bind(pixel);
  ConnectWindow* window = Panel().ConnectionWindowOf(u"serial-1");
  ASSERT_NE(window, nullptr);
  host.ClearSent();

  // A status record read as a Wi-Fi code would be freed, device information read as a status record
  // would be read past its end: each command carries only the codes of its own data.
  for (std::int64_t code : {0, 2, 4, 5, 6, -1}) {
    host.SwitchConnect(code, [&](CommandRequest& r) {
      r.statusCode = 2;
      r.data = pixel.Get();
      r.window = Entry(0).Handle();
    });
    EXPECT_EQ(window->Section(), Home) << code;
  }
  HostDeviceInfo& other = Device(u"serial-2", u"Other");
  for (std::int64_t code : {1, 3, 4, 5, 6, -1}) host.UpdateDeviceInfo(code, other, nullptr);
  Pump();
  EXPECT_EQ(Panel().ConnectionWindowOf(u"serial-2"), nullptr);
  EXPECT_EQ(host.SentNames(), std::vector<std::string>{});
}

TEST_F(DevicePanelTest, RenameUsesTheRenameNameOnlyWithoutAFirstChoice) {
  OpenPanel();
  HostDeviceInfo& pixel = Device(u"serial-1", u"Pixel");
  Bind(pixel);
  pixel.SetRenameName(u"My phone");
  Rename(pixel, Entry(0).Handle());
  EXPECT_EQ(Entry(0).Text(), u"Pixel");

  pixel.SetFirstName(u"");
  Rename(pixel, reinterpret_cast<win::WindowHandle>(0x4321));  // no such entry
  EXPECT_EQ(Entry(0).Text(), u"Pixel");
  Rename(pixel, Entry(0).Handle());
  EXPECT_EQ(Entry(0).Text(), u"My phone");
}

TEST_F(DevicePanelTest, PostedDeviceEventsActAsDirectOnes) {
  OpenPanel();
  HostDeviceInfo& pixel = Device(u"serial-1", u"Pixel");
  DeviceInfoPair pair{nullptr, pixel.Get()};
  ASSERT_TRUE(PostDeviceEvent(panelWindow, DeviceEventCode::Bind, &pair));
  Pump();
  EXPECT_EQ(Entry(0).Text(), u"Pixel");
  EXPECT_EQ(Panel().BoundIdOf(&Entry(0)), std::u16string(u"serial-1"));

  // A Wi-Fi code posted to the panel is released by it (the sanitizer checks the release).
  auto* update = new WifiCodeUpdate;
  update->address = MakeHostString<char16_t>(u"192.168.100.200:a-rather-long-address");
  update->number = 7;
  ASSERT_TRUE(PostDeviceEvent(panelWindow, DeviceEventCode::WifiCode, update));
  Pump();

  // Posted to a window that goes before delivery, the update is released all the same (the leak check
  // watches); to a window already gone, nothing is posted and it stays the poster's.
  win::Window gone;
  gone.Create(nullptr, gfx::Rect{0, 0, 10, 10}, u"", win::Style::Popup);
  auto* dropped = new WifiCodeUpdate{};
  dropped->address = MakeHostString<char16_t>(u"192.168.100.201:another-rather-long-address");
  ASSERT_TRUE(PostDeviceEvent(gone.Handle(), DeviceEventCode::WifiCode, dropped));
  const win::WindowHandle stale = gone.Handle();
  gone.DestroyWindow();
  Pump();
  auto* kept = new WifiCodeUpdate{};
  EXPECT_FALSE(PostDeviceEvent(stale, DeviceEventCode::WifiCode, kept));
  ReleaseWifiCodeUpdate(kept);
}

TEST_F(DevicePanelTest, WifiEventsWithoutADialogAndANullCodeAreHarmless) {
  OpenPanel();
  host.PressWifiButton(u"10.0.0.2", 8888);  // released by the panel
  CommandRequest nullCode = FakeHost::NewRequest(command::kPressWifiButton);
  host.Deliver(nullCode);
  host.Deliver(command::kWifiConnected);
  EXPECT_EQ(Panel().Entries().size(), 1u);
}

TEST_F(DevicePanelTest, TheWifiButtonRunsTheDialogWithTheHostsTitleUntilThePhoneConnects) {
  OpenPanel();
  host.SetWifiTitle(u"Connect via Wi-Fi (host)");
  host.ClearSent();
  std::u16string shownTitle;
  bool wasDisabled = false;
  // Served by the dialog's modal loop: the host's code arrives, then the phone connects.
  EndWifiDialogWhenIdle([&] {
    shownTitle = win::GetWindowText(TopWindow());
    wasDisabled = !win::IsWindowEnabled(frame.Handle()) || !win::IsWindowEnabled(panelWindow);
    host.PressWifiButton(u"192.168.1.20", 5555);
  });
  Click(Panel().WifiButton().Handle());

  ASSERT_EQ(host.CountSent(command::kPressWifiButton), 1u);
  EXPECT_EQ(host.SentNamed(command::kPressWifiButton)[0].window, panelWindow);
  EXPECT_EQ(Panel().WifiTitle(), u"Connect via Wi-Fi (host)");
  EXPECT_EQ(shownTitle, u"Connect via Wi-Fi (host)");
  EXPECT_TRUE(wasDisabled);
  EXPECT_EQ(TopWindow(), frame.Handle());  // the dialog is gone
  EXPECT_TRUE(win::IsWindowEnabled(frame.Handle()));
}

TEST_F(DevicePanelTest, Event9AndTheHostOpenTheDialogAndASecondOneOpensOnTop) {
  OpenPanel();
  host.ClearSent();
  EndWifiDialogWhenIdle();
  Panel().ConnectionWindowOfEntry(&Entry(0))->Notify(nullptr, 9);
  EXPECT_EQ(host.CountSent(command::kPressWifiButton), 1u);

  // The host asks again while a dialog is open: both dialogs get the host's events; one "connected"
  // ends both, and each run returns in turn.
  int openDialogs = 0;
  win::RunLoop::Get().PostIdleTask([&] {
    win::RunLoop::Get().PostIdleTask([&] {
      openDialogs = win::RunLoop::Get().NestingDepth();
      host.PressWifiButton(u"10.0.0.7", 4321);
      host.Deliver(command::kWifiConnected);
    });
    host.Deliver(command::kConnectViaWifi);
  });
  host.Deliver(command::kConnectViaWifi);
  EXPECT_EQ(openDialogs, 2);
  EXPECT_EQ(host.CountSent(command::kPressWifiButton), 3u);
  // No dialog is attached any more.
  host.Deliver(command::kWifiConnected);
  EXPECT_EQ(TopWindow(), frame.Handle());
}

TEST_F(DevicePanelTest, CatalogueEventsAreAnsweredFromTheUsbDebugSettings) {
  OpenPanel();
  ConnectWindow& window = *Panel().ConnectionWindowOfEntry(&Entry(0));
  BrandList brands{u"Replaced"};
  window.Notify(&brands, 10);
  EXPECT_THAT(brands,
              ElementsAre(u"Samsung", u"Google", u"Xiaomi", u"Huawei", u"OnePlus", u"Motorola", u"More"));

  VendorSolutionRequest byVendor{"04e8", nullptr};
  window.Notify(&byVendor, 11);
  ASSERT_NE(byVendor.solution, nullptr);
  EXPECT_EQ(byVendor.solution->name, u"Samsung");
  NamedSolutionRequest byName{u"Samsung", nullptr};
  window.Notify(&byName, 12);
  EXPECT_EQ(byName.solution, byVendor.solution);  // one cache for every window
  VendorSolutionRequest unknown{"ffff", nullptr};
  window.Notify(&unknown, 11);
  ASSERT_NE(unknown.solution, nullptr);
  EXPECT_EQ(unknown.solution->name, u"More");

  for (std::int32_t event : {10, 11, 12}) window.Notify(nullptr, event);  // no data: nothing to answer
  window.Notify(nullptr, 42);                                             // not an event of the panel's
}

// A control whose reflected command notifications are counted.
class ReflectProbe : public win::Window {
 public:
  int reflected = 0;

 protected:
  bool ProcessMessage(const win::Message& m, win::Result& result) override {
    if (m.id == win::Msg::ReflectedCommand) {
      ++reflected;
      return win::Handled(result, 0);
    }
    return false;
  }
};

TEST_F(DevicePanelTest, CommandIdsRouteToEntriesTheWifiButtonOrBackToTheControl) {
  OpenPanel();
  Bind(Device(u"serial-1", u"Pixel"));
  Bind(Device(u"serial-2", u"Galaxy"));
  host.ClearSent();
  // The entry ids 5000 to 6000 select the sending entry, whatever the id.
  win::SendMessage(panelWindow, win::Msg::Command, win::PackCommand(6000, 0),
                   reinterpret_cast<win::LParam>(Entry(1).Handle()));
  EXPECT_EQ(Panel().CurrentEntry(), &Entry(1));
  win::SendMessage(panelWindow, win::Msg::Command, win::PackCommand(5000, 0),
                   reinterpret_cast<win::LParam>(Entry(0).Handle()));
  EXPECT_EQ(Panel().CurrentEntry(), &Entry(0));
  EXPECT_EQ(host.CountSent(command::kSwitchDevice), 2u);

  EndWifiDialogWhenIdle();
  win::SendMessage(panelWindow, win::Msg::Command, win::PackCommand(6001, 0), 0);
  EXPECT_EQ(host.CountSent(command::kPressWifiButton), 1u);

  ReflectProbe probe;
  probe.Create(panelWindow, win::Rect{0, 0, 10, 10}, u"", win::Style::StandardChild, 0, 4999);
  win::SendMessage(panelWindow, win::Msg::Command, win::PackCommand(4999, 0),
                   reinterpret_cast<win::LParam>(probe.Handle()));
  EXPECT_EQ(probe.reflected, 1);
}

TEST_F(DevicePanelTest, EmptyAndVeryLongDeviceStringsAreKeptExactly) {
  OpenPanel();
  Bind(Device(u""));  // an empty identifier and no names
  EXPECT_EQ(Entry(0).Text(), u"No Device");
  EXPECT_EQ(Panel().BoundIdOf(&Entry(0)), std::u16string());

  const std::u16string longId(5000, u'7');
  const std::u16string longName(2000, u'N');
  host.ClearSent();
  Bind(Device(longId, longName));
  ASSERT_EQ(Panel().Entries().size(), 2u);
  EXPECT_EQ(Entry(1).Text(), longName);
  EXPECT_EQ(host.SentNamed(command::kBindingDevice).at(0).wideText, longId);
  EXPECT_NE(Panel().ConnectionWindowOf(longId), nullptr);

  // An event code that is neither a bind nor a rename does nothing.
  host.ClearSent();
  host.UpdateDeviceInfo(7, Device(u"serial-7", u"Seven"), Entry(0).Handle());
  EXPECT_TRUE(host.Sent().empty());
  EXPECT_EQ(Panel().ConnectionWindowOf(u"serial-7"), nullptr);

  // A bind without a device-information record binds nothing.
  CommandRequest bare = FakeHost::NewRequest(command::kUpdateDeviceInfo);
  bare.integer = 2;
  host.ClearSent();
  host.Deliver(bare);
  EXPECT_TRUE(host.Sent().empty());
}

TEST_F(DevicePanelTest, ScreenshotsOfThePageAtStartAndWithTwoDevices) {
  UseBuiltTheme();
  OpenPanel();
  EXPECT_TRUE(win::IsWindow(panelWindow));
  const std::string start = Screenshot("page-start");
  Bind(Device(u"serial-1", u"Pixel 8"));
  Bind(Device(u"serial-2", u"Galaxy S24"));
  const std::string two = Screenshot("page-two-devices");
  std::string wifi;
  EndWifiDialogWhenIdle([&] {
    host.PressWifiButton(u"192.168.1.20", 51234);
    Pump();
    wifi = Screenshot("page-wifi-dialog");
  });
  Click(Panel().WifiButton().Handle());
  EXPECT_TRUE(std::filesystem::exists(start));
  EXPECT_TRUE(std::filesystem::exists(two));
  EXPECT_TRUE(std::filesystem::exists(wifi));
}

// The host's window teardown ends the panel: its images leave the table, later commands are dropped
// as before the first show, and the next show makes a new panel.
TEST_F(DevicePanelTest, TheHostsWindowTeardownEndsThePanel) {
  gfx::Bitmap hostsOwn(4, 4);
  host.Images()["common\\close-normal.png"] = &hostsOwn;
  OpenPanel();
  HostDeviceInfo& pixel = Device(u"serial-1", u"Pixel");
  host.UpdateDeviceInfo(2, pixel, nullptr);
  const win::WindowHandle first = panelWindow;

  win::DestroyWindow(first);
  Pump();
  EXPECT_EQ(g_devicePanel, nullptr);
  EXPECT_EQ(host.Images().size(), 1u);
  EXPECT_EQ(host.Images().at("common\\close-normal.png"), &hostsOwn);
  EXPECT_TRUE(win::GetChildWindows(frame.Handle()).empty());

  host.ClearSent();
  host.UpdateDeviceInfo(2, pixel, nullptr);
  host.ChangeSize(800, 600);
  host.Deliver(command::kConnectViaWifi);
  EXPECT_TRUE(host.Sent().empty());

  const win::WindowHandle second = host.ShowWindow(5, frame.Handle(), HostRect{0, 0, 900, 600});
  ASSERT_NE(g_devicePanel, nullptr);
  EXPECT_NE(second, first);
  EXPECT_EQ(host.CountSent(command::kGetDpiScalePercent), 1u);
  EXPECT_EQ(host.Images().size(), 23u);
}

// A teardown while the Wi-Fi dialog runs ends the dialog, and the panel once the dialog has returned.
TEST_F(DevicePanelTest, ATeardownDuringTheWifiDialogEndsBoth) {
  OpenPanel();
  bool tornDown = false;
  win::RunLoop::Get().PostIdleTask([&] { tornDown = win::DestroyWindow(panelWindow); });
  host.Deliver(command::kConnectViaWifi);  // returns once the dialog's loop has ended
  EXPECT_TRUE(tornDown);
  EXPECT_EQ(g_devicePanel, nullptr);
  for (win::WindowHandle w : win::GetTopLevelWindows()) EXPECT_EQ(w, frame.Handle());
}

}  // namespace
}  // namespace tarvel::test
