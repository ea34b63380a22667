// The Notice dialog of MtpNotice: created hidden with the connection window, shown over it on every
// entry into MtpNotice, closed by the sections that close it, and the connecting view painted under it.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "ConnectFixture.h"
#include "controls/GuideWindow.h"
#include "gfx/Surface.h"
#include "support/TestAssets.h"
#include "win/Window.h"

namespace tarvel::test {
namespace {

class MtpNoticeTest : public ConnectFixture {
 protected:
  void SetUp() override {
    UseRepositorySettings();
    ConnectFixture::SetUp();
    UseBuiltTheme();  // the guide's pictures, when the build drew them
    host.Images()["common\\close-normal.png"] = &closeNormal_;
    host.Images()["common\\close-pressed.png"] = &closePressed_;
  }

  // The one dialog titled "Notice" (owned, as every popup of a child window, by its top-level window).
  win::WindowHandle Notice() const {
    for (win::WindowHandle top : win::GetTopLevelWindows()) {
      if (win::GetOwner(top) == win::GetAncestorRoot(window->Handle()) &&
          win::GetWindowText(top) == u"Notice")
        return top;
    }
    return nullptr;
  }
  GuideWindow* Guide() const {
    for (win::WindowHandle child : win::GetChildWindows(Notice())) {
      if (auto* guide = dynamic_cast<GuideWindow*>(win::FromHandle(child))) return guide;
    }
    return nullptr;
  }
  bool NoticeShown() const { return win::IsWindowVisible(Notice()); }
  std::unique_ptr<gfx::Surface> WindowPicture() const {
    return win::GetBackingSurface(window->Handle())->Clone();
  }

 private:
  gfx::Bitmap closeNormal_{12, 12};
  gfx::Bitmap closePressed_{12, 12};
};

bool SamePixels(const gfx::Surface& a, const gfx::Surface& b) {
  if (a.GetSize() != b.GetSize()) return false;
  for (int y = 0; y < a.Height(); ++y) {
    if (std::memcmp(a.Data() + y * a.Stride(), b.Data() + y * b.Stride(), a.Width() * 4) != 0) return false;
  }
  return true;
}

TEST_F(MtpNoticeTest, EveryEntryShowsTheNoticeOverTheWindow) {
  CreateWindow();
  ASSERT_NE(Notice(), nullptr);  // created with the window, hidden
  EXPECT_FALSE(NoticeShown());
  ASSERT_NE(Guide(), nullptr);
  EXPECT_TRUE(Guide()->Steps().empty());  // nothing loaded before the first showing
  // Only the permission window and its guide ask for the app name; the MTP guide asks for nothing.
  EXPECT_EQ(host.CountSent("LIBTARVEL_COMMAND_GET_APP_NAME"), 2u);

  Status(1);
  host.ClearSent();
  Status(4);
  Pump();
  ASSERT_TRUE(NoticeShown());
  EXPECT_FALSE(win::IsWindowEnabled(window->Handle()));
  // Content 900 x 580: 898 wide, the band of 24 plus 554; centred, then moved down near the edges.
  const gfx::Rect placed = win::GetWindowRect(Notice());
  EXPECT_EQ(placed.GetSize(), (gfx::Size{898, 578}));
  EXPECT_EQ(placed.x, (1280 - 898) / 2);
  ASSERT_EQ(Guide()->Steps().size(), 3u);
  const gfx::Bitmap* firstPicture = Guide()->Steps()[0].picture.get();
  // Only Connecting's SHOW_SECTION on leaving it: MtpNotice itself tells the host nothing.
  EXPECT_EQ(host.CountSent("LIBTARVEL_COMMAND_SHOW_SECTION"), 1u);

  // Its close button hides it; a status of the same section does not enter it again.
  driver.Click(win::GetDlgItem(Notice(), 5000));
  EXPECT_FALSE(NoticeShown());
  EXPECT_TRUE(win::IsWindowEnabled(window->Handle()));
  Status(4);
  EXPECT_FALSE(NoticeShown());

  // Entering again (from Connecting) shows it again, with nothing loaded or added.
  Status(1);
  Status(4);
  Pump();
  EXPECT_TRUE(NoticeShown());
  ASSERT_EQ(Guide()->Steps().size(), 3u);
  EXPECT_EQ(Guide()->Steps()[0].picture.get(), firstPicture);

  // "ok" closes it (the window sets no callable).
  driver.Click(Guide()->OkButton().Handle());
  EXPECT_FALSE(NoticeShown());
  EXPECT_TRUE(win::IsWindowEnabled(window->Handle()));
}

TEST_F(MtpNoticeTest, ConnectingConnectFailedAndTheDeviceManagerCloseIt) {
  CreateWindow();
  struct Case {
    std::int32_t code;
    bool closes;
  };
  // 2 UsbDebugging and 14 DriverInstallFailed leave it open; 1, 0 and 23 close it.
  const Case cases[] = {{2, false}, {14, false}, {1, true}, {0, true}, {23, true}};
  for (const Case& c : cases) {
    Status(4);
    ASSERT_TRUE(NoticeShown()) << c.code;
    Status(c.code);
    EXPECT_EQ(NoticeShown(), !c.closes) << c.code;
    EXPECT_EQ(win::IsWindowEnabled(window->Handle()), c.closes) << c.code;
    if (!c.closes)
      win::SendMessage(Notice(), win::Msg::Command, win::PackCommand(5000, 0),
                       reinterpret_cast<win::LParam>(win::GetDlgItem(Notice(), 5000)));
    Status(1);
  }
}

// Entering MtpNotice from a section with pictures of its own paints the connecting view whole: the
// window looks exactly as when MtpNotice is entered from Connecting.
TEST_F(MtpNoticeTest, TheConnectingViewIsPaintedUnderTheNotice) {
  CreateWindow();
  const auto status = [](CommandRequest& r) { r.wideText = u"Waiting for file access"; };
  Status(1);
  Pump();
  Status(4, status);
  Pump();
  const std::unique_ptr<gfx::Surface> fromConnecting = WindowPicture();

  for (std::int32_t previous : {14, 10, 11, 0}) {
    Status(previous);
    Pump();
    Status(4, status);
    Pump();
    EXPECT_TRUE(SamePixels(*WindowPicture(), *fromConnecting)) << "from status " << previous;
  }
}

// A device removed while its Notice is shown takes the dialog and its guide with it.
TEST_F(MtpNoticeTest, TheNoticeGoesWithItsConnectionWindow) {
  CreateWindow();
  Status(4);
  Pump();
  const win::WindowHandle notice = Notice();
  ASSERT_TRUE(win::IsWindowVisible(notice));
  window.reset();
  Pump();
  EXPECT_FALSE(win::IsWindow(notice));
  for (win::WindowHandle top : win::GetTopLevelWindows()) EXPECT_NE(win::GetWindowText(top), u"Notice");
}

}  // namespace
}  // namespace tarvel::test
