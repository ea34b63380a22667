/*
 * Sets up the surroundings in which the Wi-Fi dialog tests run, and drives the dialog for them.
 * SetUp fills the host's addresses and image table before the base fixture starts, then adds the
 * panel that owns the dialog. RunDialog queues a test's steps and blocks in the modal loop while
 * they run; SendCode, Capture and Screenshot are meant to be called from such steps.
 */
#include "WifiDialogFixture.h"

#include "basic/ZEVUtilityApp.h"
#include "gfx/Canvas.h"
#include "gfx/Surface.h"
#include "module/HostString.h"
#include "support/TestAssets.h"
#include "support/TestPaths.h"
#include "win/Screen.h"

namespace tarvel::test {

HostWifiCode::HostWifiCode(std::u16string_view address, std::int32_t number) {
  update_.address = MakeHostString(address);
  update_.number = number;
}

// Copying is deleted in the header because two copies would release the same string.
HostWifiCode::~HostWifiCode() { ReleaseHostString(update_.address); }

void WifiDialogFixture::SetUp() {
  UseRepositorySettings();
  ZEVUtilityApp::SetUrlOpener([this](const std::string& url) {
    openedUrls.push_back(url);
    return true;
  });
  host.SetUrl("url:apk_url", kDownloadUrl);
  host.SetUrl("url:install:apk", kInstallUrl);
  firewall.Frame(0).Clear(gfx::Colour::FromArgb(0xFFE0B040));
  closeNormal.Frame(0).Clear(gfx::Colour::FromArgb(0xFFFFFFFF));
  closePressed.Frame(0).Clear(gfx::Colour::FromArgb(0xFFCCCCCC));
  // The table holds plain pointers to the fixture's own bitmaps, so a test can recognise a drawn
  // image by comparing it with &firewall.
  host.Images()["connect\\wifi-connect-firewall-block.png"] = &firewall;
  host.Images()["common\\close-normal.png"] = &closeNormal;
  host.Images()["common\\close-pressed.png"] = &closePressed;
  HostFixture::SetUp();
  panel.Create(frame.Handle(), gfx::Rect{0, 0, kFrameRect.width, 60}, u"",
               win::Style::StandardChild | win::Style::Visible);
  driver.PumpUntilIdle();
}

void WifiDialogFixture::TearDown() {
  // The opener set in SetUp captures this fixture, so it must not stay installed after the test.
  ZEVUtilityApp::SetUrlOpener({});
  HostFixture::TearDown();
}

int WifiDialogFixture::RunDialog(WifiQrDialog& dialog, std::vector<std::function<void()>> steps) {
  for (auto& step : steps) driver.WhenIdle(std::move(step));
  // A step that stopped at a failed assertion must not leave the dialog running.
  driver.WhenIdle([&dialog] {
    if (dialog.IsRunningModal()) {
      ADD_FAILURE() << "the steps left the dialog running";
      dialog.EndDialog(0);
    }
  });
  const int result = dialog.Run(panel.Handle());
  // Steps may still be queued when the dialog ends early. They run here, while the dialog they
  // refer to still exists.
  driver.RunQueuedSteps();
  return result;
}

void WifiDialogFixture::SendCode(WifiQrDialog& dialog, std::u16string_view address, std::int32_t number) {
  HostWifiCode code(address, number);
  dialog.Update(code.Get(), WifiQrDialog::kEventWifiCode);
  driver.PumpUntilIdle();
}

std::unique_ptr<gfx::Surface> WifiDialogFixture::Capture(const WifiQrDialog& dialog) const {
  return win::Screen::Get().CaptureWindow(dialog.Handle());
}

std::string WifiDialogFixture::Screenshot(const WifiQrDialog& dialog, const std::string& name) const {
  const std::string path = (BuildDir() / (name + ".png")).string();
  EXPECT_TRUE(win::Screen::Get().WriteWindowScreenshot(dialog.Handle(), path));
  return path;
}

}  // namespace tarvel::test
