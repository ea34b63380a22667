// Screenshots of the connection window with the generated theme and the default colours, written
// into the build folder (screens/) to be looked at.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "ConnectFixture.h"
#include "gfx/Bitmap.h"
#include "module/Module.h"
#include "support/TestAssets.h"
#include "support/TestPaths.h"
#include "win/Screen.h"

namespace tarvel::test {
namespace {

class ConnectScreenshotTest : public ConnectFixture {
 protected:
  void SetUp() override {
    UseRepositorySettings(language_);
    ConnectFixture::SetUp();
    // The generated theme replaces the fixture's plain images where it has them.
    for (auto& [key, image] : host.Images()) {
      if (auto loaded = LoadBuiltThemeImage(key)) {
        image = loaded.get();
        themeImages_.push_back(std::move(loaded));
      }
    }
  }

  void Shoot(const std::string& name) {
    Pump();
    const std::filesystem::path folder = BuildDir() / "screens";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(driver.Screenshot(window->Handle(), (folder / ("connect-" + name + ".png")).string()));
  }

 protected:
  const char* language_ = "en";

 private:
  std::vector<std::unique_ptr<gfx::Bitmap>> themeImages_;
};

TEST_F(ConnectScreenshotTest, HomeConnectingAndDeviceManager) {
  CreateWindow();
  Shoot("home");

  Status(19, [](CommandRequest& r) { r.wideText = u"Connecting to the phone app..."; });
  Advance(300);
  Shoot("connecting");

  Status(9, [](CommandRequest& r) {
    r.totalBytes = 18 * 1024 * 1024;
    r.doneBytes = 7 * 1024 * 1024;
    r.wideText = u"Downloading the driver";
  });
  Shoot("downloading");

  Status(23);
  Shoot("device-manager");
}

struct ShotCase {
  float scale;
  const char* language;
  const char* name;
};

// Every driver section and the checklist at scale 1 (in a window narrower than the page) and at 1.5
// (fonts and lengths scaled, images at their natural size), with the repository's texts (English, and
// the longer German): no text runs into the right margin or off the window, and the notice and the
// checklist's links sit at their scaled places.
class DriverScreenshotTest : public ConnectScreenshotTest, public ::testing::WithParamInterface<ShotCase> {
 protected:
  void SetUp() override {
    g_dpiScale = GetParam().scale;  // before anything is scaled: the layout keeps it for the process
    language_ = GetParam().language;
    ConnectScreenshotTest::SetUp();
    const struct {
      const char* key;
      int size;
      gfx::FontWeight weight;
    } fonts[] = {{"font:14:normal", 14, gfx::FontWeight::Normal},
                 {"font:15:normal", 15, gfx::FontWeight::Normal},
                 {"font:16:normal", 16, gfx::FontWeight::Normal},
                 {"font:16:bold", 16, gfx::FontWeight::Bold},
                 {"font:17:bold", 17, gfx::FontWeight::Bold},
                 {"font:18:bold", 18, gfx::FontWeight::Bold},
                 {"font:gdiplus:15:bold", 15, gfx::FontWeight::Bold},
                 {"font:gdiplus:16:bold", 16, gfx::FontWeight::Bold}};
    for (const auto& font : fonts) host.SetFont(font.key, gfx::Font(Scaled(font.size), font.weight));
  }

  // The right margin (30 scaled pixels, less a little for anti-aliasing) stays white below the frame
  // line, and every visible link lies inside the window.
  void ExpectNothingInTheRightMargin(const std::string& section) {
    Pump();
    const std::unique_ptr<gfx::Surface> shot = win::Screen::Get().CaptureWindow(window->Handle());
    ASSERT_NE(shot, nullptr);
    const gfx::Size size = shot->GetSize();
    int inked = 0;
    for (int y = 1; y < size.height; ++y) {
      for (int x = size.width - Scaled(30) + 2; x < size.width; ++x)
        inked += shot->PixelAt(x, y) != 0xFFFFFFFF;
    }
    EXPECT_EQ(inked, 0) << section;
    for (win::WindowHandle child : win::GetChildWindows(window->Handle())) {
      if (!win::IsWindowVisible(child)) continue;
      EXPECT_TRUE(gfx::Rect::FromSize(size).Contains(win::GetWindowRelativeRect(child)))
          << section << " control " << win::GetDlgCtrlID(child);
    }
  }
};

TEST_P(DriverScreenshotTest, DriverSectionsAndTheChecklistStayInsideTheWindow) {
  CreateWindow(GetParam().scale == 1.0f ? win::Rect{0, 0, 1000, 720} : kScreenRect);
  const struct {
    std::int32_t code;
    const char* name;
  } sections[] = {{9, "downloading"}, {10, "download-stopped"}, {11, "download-failed"},
                  {5, "installing"},  {14, "install-failed"},   {17, "connect-failed"}};
  for (const auto& section : sections) {
    Status(section.code, [&](CommandRequest& r) {
      r.wideText = u"The driver for this phone is being prepared";
      r.totalBytes = 18 * 1024 * 1024;
      r.doneBytes = 7 * 1024 * 1024;
      if (section.code == 14) {
        static const char16_t kCopy[] = u"Pixel 8";
        r.pointer = std::memcpy(std::malloc(sizeof kCopy), kCopy, sizeof kCopy);
      }
    });
    Shoot(std::string(section.name) + "-" + GetParam().name);
    ExpectNothingInTheRightMargin(section.name);
  }

  // The checklist (shown last): its links one under the other at the same left, 6 scaled pixels apart.
  const gfx::Rect usb = win::GetWindowRelativeRect(Child(ConnectWindow::kUsbDebugLinkId));
  const gfx::Rect wifi = win::GetWindowRelativeRect(Child(ConnectWindow::kWifiLinkId));
  const gfx::Rect help = win::GetWindowRelativeRect(Child(ConnectWindow::kHelpLinkId));
  EXPECT_EQ(wifi.x, usb.x);
  EXPECT_EQ(help.x, usb.x);
  EXPECT_EQ(wifi.y, usb.Bottom() + Scaled(6));
  EXPECT_EQ(help.y, wifi.Bottom() + Scaled(6));

  // The notice: from 100 to 20 left of the Copy button, 16 below the status bar.
  Status(14, [](CommandRequest& r) {
    static const char16_t kCopy[] = u"Pixel 8";
    r.pointer = std::memcpy(std::malloc(sizeof kCopy), kCopy, sizeof kCopy);
  });
  const gfx::Rect notice = win::GetWindowRelativeRect(Child(ConnectWindow::kDriverFailureLinkId));
  EXPECT_EQ(notice.x, Scaled(100));
  EXPECT_EQ(notice.Right(), win::GetWindowRelativeRect(Child(ConnectWindow::kCopyButtonId)).x - Scaled(20));
  EXPECT_EQ(notice.y, window->StatusBarRect().Bottom() + Scaled(16));
}

INSTANTIATE_TEST_SUITE_P(Scales, DriverScreenshotTest,
                         ::testing::Values(ShotCase{1.0f, "en", "1"}, ShotCase{1.5f, "en", "1.5"},
                                           ShotCase{1.5f, "de", "1.5-de"}),
                         [](const ::testing::TestParamInfo<ShotCase>& param) {
                           std::string name = std::string("Scale") + param.param.name;
                           for (char& c : name) c = c == '.' || c == '-' ? '_' : c;
                           return name;
                         });

}  // namespace
}  // namespace tarvel::test
