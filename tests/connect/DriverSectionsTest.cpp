// The driver sections and the failure checklist: where their pictures, status bars, texts and links
// sit, what a download progress repaints, and the Copy button.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "ConnectFixture.h"
#include "gfx/Text.h"
#include "module/Resources.h"
#include "support/TestAssets.h"
#include "view/LinkControl.h"
#include "win/Clipboard.h"

namespace tarvel::test {
namespace {

constexpr std::uint32_t kWhitePixel = 0xFFFFFFFF;
constexpr gfx::Size kDriverPicture{160, 160};  // the fixture's driver animation
constexpr gfx::Size kScreenshot{420, 220};
constexpr gfx::Size kBroken{220, 40};
constexpr int kRowTop = 60 + kStepIcon.height + 8;
constexpr int kRowLeft = (1280 - (kPhone.width + kAnimation.width + kComputer.width)) / 2;

class DriverSectionsTest : public ConnectFixture {
 protected:
  void SetUp() override {
    UseRepositorySettings();  // the support address
    ConnectFixture::SetUp();
    host.SetUrl("url:android:install:driver", "https://example.com/driver");
  }

  std::uint32_t Pixel(gfx::Point at) { return driver.PixelAt(window->Handle(), at); }
  gfx::Rect ChildRect(int id) const { return win::GetWindowRelativeRect(Child(id)); }
  view::LinkControl& Link(int id) const {
    return *static_cast<view::LinkControl*>(win::FromHandle(Child(id)));
  }

  void InstallFailed(const char16_t* copyText) {
    Status(14, [copyText](CommandRequest& r) {
      const std::size_t bytes = (std::char_traits<char16_t>::length(copyText) + 1) * sizeof(char16_t);
      r.pointer = std::memcpy(std::malloc(bytes), copyText, bytes);
    });
  }

  static void PutOnClipboard(std::u16string_view text) {
    ASSERT_TRUE(win::OpenClipboard(nullptr));
    EXPECT_TRUE(win::EmptyClipboard() && win::SetClipboardText(text));
    win::CloseClipboard();
  }

  static void Download(CommandRequest& r, std::int64_t done,
                       const char16_t* text = u"Downloading the driver") {
    r.totalBytes = 18 * 1024 * 1024;
    r.doneBytes = done;
    r.wideText = text;
  }
};

// The picture's top-left pixel is its own, the pixel left of it the window's white.
TEST_F(DriverSectionsTest, DriverPicturesSitAtTheirPlacesAtNaturalSize) {
  CreateWindow();
  const struct {
    std::int32_t code;
    gfx::Point picture;
    gfx::Size size;
  } cases[] = {
      {10,
       {(1280 - kDriverPicture.width) / 2, 150},
       kDriverPicture},  // stopped: the animation, standing still
      // Download failed: where the animation would be (its left from the animation's width).
      {11, {(1280 - kDriverPicture.width) / 2, 150}, kFailurePicture},
      {5, {146, 150}, kDriverPicture},    // installing
      {14, {146, 150}, kFailurePicture},  // installation failed
  };
  for (const auto& c : cases) {
    Status(c.code);
    Pump();
    EXPECT_NE(Pixel(c.picture), kWhitePixel) << c.code;
    EXPECT_NE(Pixel(c.picture.Offset(c.size.width - 1, c.size.height - 1)), kWhitePixel) << c.code;
    EXPECT_EQ(Pixel(c.picture.Offset(-1, 0)), kWhitePixel) << c.code;
    EXPECT_EQ(Pixel(c.picture.Offset(c.size.width, 0)), kWhitePixel) << c.code;
    EXPECT_EQ(Pixel(c.picture.Offset(0, c.size.height)), kWhitePixel) << c.code;
  }
  // The warning screenshot 40 right of the animation's width (not the failure picture's) and 20 lower.
  EXPECT_EQ(Pixel({146 + 160 + 40, 170}), 0xFFE0E0E0);
  EXPECT_EQ(Pixel({146 + 160 + 39, 170}), kWhitePixel);
}

// The installation hint: black text in the band right above the screenshot, as wide as it, growing up
// by the lines it needs, and nothing of it inside the screenshot or left or right of the band.
TEST_F(DriverSectionsTest, TheInstallationHintFillsTheBandAboveTheScreenshot) {
  CreateWindow();
  Status(5);
  Pump();
  const gfx::Rect shot{146 + 160 + 40, 170, kScreenshot.width, kScreenshot.height};
  const std::u16string hint = Translate(
      "If a window like below is poped up during the driver's installation process, please select "
      "\"Install this driver software anyway\"");
  const int height = gfx::MeasureText(hint, gfx::Font(17, gfx::FontWeight::Bold), shot.width).Ceil().height;
  const int bandTop = shot.y - std::max(50, height);
  int top = shot.y, bottom = -1, left = 1280, right = -1;
  for (int y = 70; y < shot.y + 10; ++y) {
    for (int x = 200; x < 1280; ++x) {
      const std::uint32_t p = Pixel({x, y});
      if (((p >> 16) & 0xFF) > 0x60 || ((p >> 8) & 0xFF) > 0x60 || (p & 0xFF) > 0x60) continue;
      if (y >= shot.y && x >= shot.x && x < shot.Right()) continue;  // the screenshot's own drawing
      top = std::min(top, y), bottom = std::max(bottom, y), left = std::min(left, x),
      right = std::max(right, x);
    }
  }
  EXPECT_GE(top, bandTop);
  EXPECT_LT(bottom, shot.y);
  EXPECT_GE(left, shot.x);
  EXPECT_LT(right, shot.Right());
  EXPECT_GT(bottom - top, height / 2);
}

TEST_F(DriverSectionsTest, StatusBarSitsLowerInTheInstallationSections) {
  CreateWindow();
  const int downloadTop = kRowTop + kPhone.height + 100;
  const int installTop = 170 + kScreenshot.height + 16;
  const struct {
    std::int32_t code;
    int top;
  } cases[] = {{8, downloadTop}, {10, downloadTop}, {11, downloadTop}, {5, installTop}, {14, installTop}};
  for (const auto& c : cases) {
    Status(c.code);
    EXPECT_EQ(window->StatusBarRect(), (gfx::Rect{100, c.top, 1080, 10})) << c.code;
  }
  EXPECT_GT(installTop, downloadTop);
  Pump();
  EXPECT_EQ(Pixel({1179, installTop}), 0xFFDDDDDD);  // the track, in the installation section
  EXPECT_EQ(Pixel({1179, installTop - 1}), kWhitePixel);
}

TEST_F(DriverSectionsTest, SizeTextEndsAtTheBarsRightAboveIt) {
  CreateWindow();
  Status(9, [](CommandRequest& r) { Download(r, 9 * 1024 * 1024); });
  Pump();
  const gfx::Rect bar = window->StatusBarRect();
  EXPECT_EQ(window->SizeText(), u"9.00 MB/18.0 MB");
  // Ink of the size text right of the middle, in the line above the bar and not below its top - 4.
  bool ink = false;
  for (int x = bar.Right() - 60; x < bar.Right() && !ink; ++x) {
    for (int y = bar.y - 20; y < bar.y - 4 && !ink; ++y) ink = Pixel({x, y}) != kWhitePixel;
  }
  EXPECT_TRUE(ink);
  for (int x = bar.x; x < bar.Right(); x += 7) EXPECT_EQ(Pixel({x, bar.y - 2}), kWhitePixel) << x;
  Status(12);
  EXPECT_TRUE(window->SizeText().empty());
}

TEST_F(DriverSectionsTest, DriverFailureNoticeWrapsBetweenTheBarAndTheCopyButton) {
  CreateWindow();
  InstallFailed(u"Pixel 8, driver 2.1");
  const gfx::Rect notice = ChildRect(ConnectWindow::kDriverFailureLinkId);
  const gfx::Rect copy = ChildRect(ConnectWindow::kCopyButtonId);
  const view::LinkControl& link = Link(ConnectWindow::kDriverFailureLinkId);
  EXPECT_TRUE(win::IsWindowVisible(link.Handle()));
  EXPECT_EQ(notice.x, 100);
  EXPECT_EQ(notice.Right(), copy.x - 20);
  EXPECT_EQ(notice.y, window->StatusBarRect().Bottom() + 16);
  EXPECT_EQ(notice.height, link.GetIdealHeight(notice.width));
  EXPECT_GT(notice.height, link.GetIdealHeight(gfx::kUnboundedWidth));  // more than one line
  EXPECT_LT(notice.Bottom(), copy.y);

  EXPECT_NE(link.Text().find(u"(support@example.com)"), std::u16string::npos);
  EXPECT_EQ(link.Text().find(u"%s"), std::u16string::npos);
  ASSERT_EQ(link.Parsed().links.size(), 1u);
  EXPECT_EQ(link.Parsed().links[0].url, u"https://example.com/driver");
}

TEST_F(DriverSectionsTest, ChecklistRunsDownFromThePhoneAtTheRowsLeft) {
  CreateWindow();
  Status(17);
  Pump();
  const int phoneBottom = kRowTop + kPhone.height;
  // The broken-link picture right after the phone, centred on it; nothing where the animation's
  // right part would show past it.
  const gfx::Point broken{kRowLeft + kPhone.width, kRowTop + (kPhone.height - kBroken.height) / 2};
  EXPECT_EQ(Pixel(broken), 0xFFD83A3A);
  EXPECT_EQ(Pixel(broken.Offset(0, -1)), kWhitePixel);

  // The red heading starts at the row's left, 10 below the phone.
  bool red = false;
  for (int y = phoneBottom + 10; y < phoneBottom + 40 && !red; ++y) {
    for (int x = kRowLeft; x < kRowLeft + 40 && !red; ++x) red = Pixel({x, y}) == 0xFFFF0000;
  }
  EXPECT_TRUE(red);
  for (int x = kRowLeft - 8; x < kRowLeft; ++x) EXPECT_EQ(Pixel({x, phoneBottom + 20}), kWhitePixel);

  // The links continue the list in the order 4, 5, 6, at the same left, 6 apart.
  const int order[] = {ConnectWindow::kUsbDebugLinkId, ConnectWindow::kWifiLinkId,
                       ConnectWindow::kHelpLinkId};
  int previousBottom = phoneBottom + 10;
  for (int id : order) {
    const gfx::Rect link = ChildRect(id);
    EXPECT_EQ(link.x, kRowLeft) << id;
    EXPECT_GT(link.y, previousBottom) << id;
    EXPECT_EQ(link.GetSize(), Link(id).GetIdealSize(gfx::kUnboundedWidth)) << id;
    if (id != order[0]) {
      EXPECT_EQ(link.y, previousBottom + 6) << id;
    }
    previousBottom = link.Bottom();
  }
  EXPECT_LT(previousBottom, ChildRect(ConnectWindow::kMainButtonId).y);
}

// In a narrow window the heading and the links wrap before the right margin instead of leaving it.
TEST_F(DriverSectionsTest, ChecklistWrapsInANarrowWindow) {
  CreateWindow(gfx::Rect{0, 0, 600, 700});
  Status(17);
  Pump();
  const gfx::Rect client = window->GetClientRect();
  for (int id : {ConnectWindow::kUsbDebugLinkId, ConnectWindow::kWifiLinkId, ConnectWindow::kHelpLinkId}) {
    EXPECT_LE(ChildRect(id).Right(), client.width - 30) << id;
  }
  for (int y = 60; y < client.height; ++y) {
    for (int x = client.width - 30; x < client.width; ++x)
      ASSERT_EQ(Pixel({x, y}), kWhitePixel) << x << "," << y;
  }
}

TEST_F(DriverSectionsTest, DownloadProgressRepaintsOnlyTheStatusLineAndBar) {
  CreateWindow();
  Status(9, [](CommandRequest& r) { Download(r, 1024 * 1024); });
  Pump();
  const gfx::Rect bar = window->StatusBarRect();
  const int lineTop = window->StatusArea().y;

  Status(9, [](CommandRequest& r) { Download(r, 9 * 1024 * 1024); });
  std::optional<gfx::Rect> update = win::GetUpdateRect(window->Handle());
  ASSERT_TRUE(update.has_value());
  EXPECT_GE(update->y, lineTop);  // not the header, nor the picture
  EXPECT_LE(update->Bottom(), bar.Bottom());
  Pump();

  // The same counts and text again change nothing, so nothing repaints.
  Status(9, [](CommandRequest& r) { Download(r, 9 * 1024 * 1024); });
  EXPECT_FALSE(win::GetUpdateRect(window->Handle()).has_value());

  // A new status text alone repaints only the text line.
  Status(9, [](CommandRequest& r) { Download(r, 9 * 1024 * 1024, u"Still downloading"); });
  update = win::GetUpdateRect(window->Handle());
  ASSERT_TRUE(update.has_value());
  EXPECT_LE(update->Bottom(), bar.y);
}

TEST_F(DriverSectionsTest, CopyingTwiceWithinFiveSecondsCopiesOnce) {
  CreateWindow();
  InstallFailed(u"Pixel 8, driver 2.1");
  const win::WindowHandle copy = Child(ConnectWindow::kCopyButtonId);
  Click(copy);
  EXPECT_EQ(win::GetClipboardText(), u"Pixel 8, driver 2.1");

  PutOnClipboard(u"pasted elsewhere");
  Advance(ConnectWindow::kCopyButtonBlockMs - 1);
  Click(copy);
  EXPECT_EQ(win::GetClipboardText(), u"pasted elsewhere");

  Advance(1);
  InstallFailed(u"Pixel 8, driver 2.2");  // the same section: only the copy text changes
  Click(copy);
  EXPECT_EQ(win::GetClipboardText(), u"Pixel 8, driver 2.2");
}

// A clipboard step that fails leaves the button enabled (the user may try again at once) and answers
// the system's error as the command's result; nothing of the copy text reaches the clipboard.
TEST_F(DriverSectionsTest, ACopyThatFailsLeavesTheButtonEnabledAndAnswersTheError) {
  CreateWindow();
  InstallFailed(u"Pixel 8, driver 2.1");
  const win::WindowHandle copy = Child(ConnectWindow::kCopyButtonId);
  const struct {
    win::ClipboardStep step;
    std::uint32_t error;
  } cases[] = {{win::ClipboardStep::Open, win::ClipboardError::AccessDenied},
               {win::ClipboardStep::Empty, win::ClipboardError::OutOfMemory},
               {win::ClipboardStep::SetText, win::ClipboardError::NotAvailable}};
  for (const auto& c : cases) {
    PutOnClipboard(u"before");
    win::FailNextClipboardCall(c.step, c.error);
    const win::Result result =
        win::SendMessage(window->Handle(), win::Msg::Command,
                         win::PackCommand(ConnectWindow::kCopyButtonId, win::Code::Clicked),
                         reinterpret_cast<win::LParam>(copy));
    EXPECT_EQ(result, static_cast<win::Result>(c.error)) << static_cast<int>(c.step);
    EXPECT_TRUE(win::IsWindowEnabled(copy)) << static_cast<int>(c.step);
    EXPECT_NE(win::GetClipboardText(), u"Pixel 8, driver 2.1") << static_cast<int>(c.step);
  }
  // The clipboard is free again (closed after the failed step): the next press copies.
  Click(copy);
  EXPECT_EQ(win::GetClipboardText(), u"Pixel 8, driver 2.1");
  EXPECT_FALSE(win::IsWindowEnabled(copy));
}

}  // namespace
}  // namespace tarvel::test
