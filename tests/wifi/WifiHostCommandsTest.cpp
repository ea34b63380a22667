// The Wi-Fi dialog driven by the host's commands through the registered module and its device panel:
// "LIBTARVEL_COMMAND_CONNECT_VIA_WIFI" opens it, "LIBTARVEL_COMMAND_PRESS_WIFI_BUTTON" carries the code
// (event 0), "LIBTARVEL_COMMAND_WIFI_CONNECTED" ends it (event 1).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "QrScan.h"
#include "WifiDialogFixture.h"
#include "module/Commands.h"
#include "support/FakeHost.h"
#include "support/HostFixture.h"
#include "support/TestAssets.h"
#include "support/TestPaths.h"
#include "win/Screen.h"

namespace tarvel::test {
namespace {

using tarvel::testing::ScanQrCodes;

class WifiHostCommandsTest : public HostFixture {
 protected:
  WifiHostCommandsTest() : HostFixture(gfx::Rect{0, 0, 1000, 700}) {}

  void SetUp() override {
    UseRepositorySettings();
    // The theme the build drew, when there is one; without it the images are missing, which the
    // dialog tolerates.
    if (UseBuiltTheme()) {
      // The close images are the host's own entries of the image table.
      for (const char* key : {"common\\close-normal.png", "common\\close-pressed.png"}) {
        hostImages.push_back(LoadBuiltThemeImage(key));
        host.Images()[key] = hostImages.back().get();
      }
    }
    host.SetUrl("url:apk_url", kDownloadUrl);
    host.SetUrl("url:install:apk", kInstallUrl);
    host.SetWifiTitle(u"Wi-Fi title from the host");
    HostFixture::SetUp();
    panel = host.ShowWindow(5, frame.Handle(), HostRect{0, 0, 1000, 700});
    host.ChangeSize(1000, 700);
    driver.PumpUntilIdle();
    host.ClearSent();
  }

  // The texts of the QR codes on the screen inside a top-level window.
  std::vector<std::string> CodesIn(win::WindowHandle window) {
    std::unique_ptr<gfx::Surface> shot = win::Screen::Get().CaptureWindow(window);
    return shot != nullptr ? ScanQrCodes(*shot) : std::vector<std::string>{};
  }

  std::vector<std::unique_ptr<gfx::Bitmap>> hostImages;
  win::WindowHandle panel = nullptr;
};

TEST_F(WifiHostCommandsTest, HostCommandsOpenFillAndEndTheDialog) {
  win::WindowHandle dialog = nullptr;
  driver.WhenIdle([&] {
    dialog = driver.TopWindow();
    ASSERT_NE(dialog, frame.Handle());
    EXPECT_EQ(win::GetWindowText(dialog), u"Wi-Fi title from the host");
    host.PressWifiButton(u"192.168.100.200", 65535);
    driver.PumpUntilIdle();
    if (tarvel::testing::kCanScanQrCodes) {
      EXPECT_EQ(CodesIn(dialog), std::vector<std::string>{"192.168.100.200:65535"});
    }
    win::Screen::Get().WriteWindowScreenshot(dialog, (BuildDir() / "wifi-dialog-host.png").string());
  });
  driver.WhenIdle([&] { host.Deliver(command::kWifiConnected); });
  host.Deliver(command::kConnectViaWifi);  // returns when the dialog has ended

  EXPECT_NE(dialog, nullptr);
  EXPECT_FALSE(win::IsWindow(dialog));
  const auto asked = host.SentNamed(command::kPressWifiButton);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].window, panel);
  // Nothing is open any more: the connected command finds no dialog and does nothing.
  host.Deliver(command::kWifiConnected);
  EXPECT_EQ(driver.TopWindow(), frame.Handle());
}

// "LIBTARVEL_COMMAND_CONNECT_VIA_WIFI" while a dialog runs opens a second one over it; both show the
// host's codes and the connected command ends both.
TEST_F(WifiHostCommandsTest, SecondDialogOverTheFirstShowsTheSameCodesAndEndsWithIt) {
  win::WindowHandle first = nullptr;
  win::WindowHandle second = nullptr;
  driver.WhenIdle([&] {
    first = driver.TopWindow();
    driver.WhenIdle([&] {
      second = driver.TopWindow();
      EXPECT_NE(second, first);
      host.PressWifiButton(u"10.0.0.7", -3);
      driver.PumpUntilIdle();
      if (tarvel::testing::kCanScanQrCodes) {
        EXPECT_EQ(CodesIn(second), std::vector<std::string>{"10.0.0.7:-3"});
      }
      host.Deliver(command::kWifiConnected);
    });
    host.Deliver(command::kConnectViaWifi);
    // Back in the first dialog's loop: it was ended by the same command.
    EXPECT_FALSE(win::IsWindow(second));
  });
  host.Deliver(command::kConnectViaWifi);
  EXPECT_FALSE(win::IsWindow(first));
  EXPECT_EQ(host.CountSent(command::kPressWifiButton), 2u);
}

}  // namespace
}  // namespace tarvel::test
