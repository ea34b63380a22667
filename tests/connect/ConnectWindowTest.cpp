// The connection window's creation, Home view, main button, copy button and animation.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "ConnectFixture.h"
#include "controls/ToolButton.h"
#include "view/SwitchButton.h"
#include "win/Clipboard.h"
#include "win/Screen.h"

namespace tarvel::test {
namespace {

using ::testing::ElementsAre;

// Drives a connection window through creation, section changes, button presses and timer ticks,
// and checks its child controls, layout, pixels and the commands recorded by the fake host.
// Sections are mostly reached by sending a status code, in one test by setting them directly. Time
// moves through the fixture's Advance, so button blocks and animation frames are checked at exact
// delays. Commands sent during creation or by an earlier status are cleared before a press whose
// commands are counted.
class ConnectWindowTest : public ConnectFixture {
 protected:
  // Looks the control up by its id on each call, so it follows the current window when a test
  // creates several. The cast is unchecked and relies on this id belonging to a SwitchButton; a
  // window must exist.
  view::SwitchButton& MainButton() {
    return *static_cast<view::SwitchButton*>(win::FromHandle(Child(ConnectWindow::kMainButtonId)));
  }
};

TEST_F(ConnectWindowTest, CreationDescribesTheSectionsAndEntersHome) {
  CreateWindow();
  EXPECT_EQ(window->Section(), Home);
  std::vector<std::string> own;
  for (const std::string& name : Sent()) {
    // rfind with position 0 matches at the start alone, so this is a prefix test; commands with
    // other names are left out of the order check.
    if (name.rfind("LIBTARVEL_", 0) == 0) own.push_back(name);
  }
  // The app name is asked for by the permission window and its guide, created with the window.
  EXPECT_THAT(own, ElementsAre("LIBTARVEL_COMMAND_GET_PRODUCT_ALIAS", "LIBTARVEL_COMMAND_GET_APP_NAME",
                               "LIBTARVEL_COMMAND_GET_APP_NAME", "LIBTARVEL_COMMAND_START_SCAN",
                               "LIBTARVEL_COMMAND_SHOW_SECTION", "LIBTARVEL_COMMAND_CHANGE_SIZE"));

  const auto scans = host.SentNamed("LIBTARVEL_COMMAND_START_SCAN");
  ASSERT_EQ(scans.size(), 1u);
  const SentCommand& scan = scans[0];
  EXPECT_EQ(scan.window, window->Handle());
  // The rectangle and the section table are optional in the recorded copy, so both are asserted
  // before they are read.
  ASSERT_TRUE(scan.rect.has_value());
  // The left column inside the 1280 x 800 window: one pixel in from the top, left and bottom
  // edges, with its right edge at 240, where the separator is drawn.
  EXPECT_EQ(scan.rect->left, 1);
  EXPECT_EQ(scan.rect->top, 1);
  EXPECT_EQ(scan.rect->right, 240);
  EXPECT_EQ(scan.rect->bottom, 799);
  ASSERT_TRUE(scan.sections.has_value());
  const FeatureTableCopy& table = *scan.sections;
  EXPECT_TRUE(table.leadingZero);
  EXPECT_EQ(table.one, 1);
  EXPECT_EQ(table.fourteen, 14);
  EXPECT_EQ(table.deviceKey, deviceKey);
  EXPECT_EQ(table.window, window->Handle());
  ASSERT_EQ(table.sections.size(), 13u);
  // Parents are ids, which start at 1, and 0 marks a top-level section: User Apps (id 3) has
  // parent 2, Apps; Camera and Library (10 and 11) have parent 9, Photos.
  const std::int32_t parents[13] = {0, 0, 2, 0, 4, 4, 0, 0, 0, 9, 9, 0, 0};
  const char16_t* labels[13] = {u"Home",      u"Apps",   u"User Apps", u"Contacts", u"All Contacts",
                                u"Call Logs", u"SMS",    u"Music",     u"Photos",   u"Camera",
                                u"Library",   u"Videos", u"Books"};
  for (int i = 0; i < 13; ++i) {
    const SectionCopy& s = table.sections[static_cast<std::size_t>(i)];
    EXPECT_EQ(s.id, i + 1);
    EXPECT_EQ(s.parentId, parents[i]);
    EXPECT_EQ(s.minusOne, -1);
    // Both sides must agree: a top-level section has an icon and a child section has none.
    EXPECT_EQ(s.icon == nullptr, parents[i] != 0) << i;
    EXPECT_EQ(s.label, labels[i]);
  }
  // Compares pointers: the table hands out the host's own image.
  EXPECT_EQ(table.sections[0].icon, host.Images().at("common\\section\\section-home.png"));

  const auto shows = host.SentNamed("LIBTARVEL_COMMAND_SHOW_SECTION");
  ASSERT_EQ(shows.size(), 1u);
  EXPECT_EQ(shows[0].integer, 1);
}

TEST_F(ConnectWindowTest, HomeLayoutCentresPictureAndToolsOnTheRightArea) {
  CreateWindow();
  // Right area 1280 - 1 - 240 = 1039; block 300 + 160 high, top (800 - 460) / 2 = 170.
  const win::Rect backup = win::GetWindowRelativeRect(Child(ConnectWindow::kBackupToolId));
  const win::Rect restore = win::GetWindowRelativeRect(Child(ConnectWindow::kRestoreToolId));
  // 612 is two buttons of 290 and the gap of 32. (1039 - 612) / 2 rounds down to 213, so the
  // backup button starts at x 453 and y 530, and the restore button at x 775.
  EXPECT_EQ(backup, (win::Rect{240 + (1039 - 612) / 2, 170 + 300 + 60, 290, 100}));
  EXPECT_EQ(restore, (win::Rect{backup.x + 290 + 32, backup.y, 290, 100}));
  EXPECT_TRUE(win::IsWindowVisible(Child(ConnectWindow::kBackupToolId)));

  // The separator of the left column, and the picture.
  Pump();
  // The screen is read in screen coordinates, so the window's position has to be added to each
  // point.
  const win::Rect screen = win::GetWindowRect(window->Handle());
  EXPECT_EQ(win::Screen::Get().PixelAt({screen.x + 240, screen.y + 400}), 0xFFABABABu);
  // The picture is centred as 520 wide, so it starts at x 499; the sample lies 500 further right
  // and 2 below the top of the block at 170.
  EXPECT_EQ(win::Screen::Get().PixelAt({screen.x + 240 + (1039 - 520) / 2 + 500, screen.y + 172}),
            0xFF9CC3E6u);
}

TEST_F(ConnectWindowTest, LeavingHomeHidesToolButtonsAndReturningShowsThem) {
  CreateWindow();
  host.ClearSent();
  // Setting the section directly also runs the leaving and entering handlers, as the commands
  // below show.
  window->SetSection(Connecting);
  EXPECT_FALSE(win::IsWindowVisible(Child(ConnectWindow::kBackupToolId)));
  EXPECT_FALSE(win::IsWindowVisible(Child(ConnectWindow::kRestoreToolId)));
  window->SetSection(Home);
  EXPECT_TRUE(win::IsWindowVisible(Child(ConnectWindow::kBackupToolId)));
  EXPECT_TRUE(win::IsWindowVisible(Child(ConnectWindow::kRestoreToolId)));
  const auto shows = host.SentNamed("LIBTARVEL_COMMAND_SHOW_SECTION");
  // Leaving Home, entering Connecting, leaving Connecting, entering Home.
  ASSERT_EQ(shows.size(), 4u);
  EXPECT_EQ(shows[0].integer, 0);
  EXPECT_EQ(shows[1].integer, 0);
  EXPECT_EQ(shows[2].integer, 0);
  EXPECT_EQ(shows[3].integer, 1);
}

TEST_F(ConnectWindowTest, ToolButtonsStartTheirTools) {
  CreateWindow();
  host.ClearSent();
  Click(Child(ConnectWindow::kBackupToolId));
  Click(Child(ConnectWindow::kRestoreToolId));
  const auto tools = host.SentNamed("LIBTARVEL_COMMAND_START_TOOL");
  ASSERT_EQ(tools.size(), 2u);
  // The integer tells the tools apart: 0 for backup, 1 for restore.
  EXPECT_EQ(tools[0].integer, 0);
  EXPECT_EQ(tools[1].integer, 1);
}

TEST_F(ConnectWindowTest, MainButtonPressedTwiceWithinTenSecondsSendsOneCommand) {
  CreateWindow();
  Status(17);  // ConnectFailed: the button offers a retry
  const win::WindowHandle button = Child(ConnectWindow::kMainButtonId);
  ASSERT_TRUE(win::IsWindowVisible(button));
  host.ClearSent();
  Click(button);
  Advance(5000);
  // Halfway through the block this press is swallowed, and it must not start the ten seconds
  // again.
  Click(button);
  EXPECT_EQ(host.CountSent("LIBTARVEL_COMMAND_RETRY_CONNECT_DEVICE"), 1u);
  EXPECT_FALSE(win::IsWindowEnabled(button));

  // 5000 + 5000 ms since the first press; had the second press renewed the block, the button would
  // still be disabled.
  Advance(5000);
  EXPECT_TRUE(win::IsWindowEnabled(button));
  Click(button);
  const auto retries = host.SentNamed("LIBTARVEL_COMMAND_RETRY_CONNECT_DEVICE");
  ASSERT_EQ(retries.size(), 2u);
  // The retry carries the device key in the window field, not the connection window's handle.
  EXPECT_EQ(retries[1].window, deviceKey);
}

TEST_F(ConnectWindowTest, CancelledDownloadTurnsTheButtonIntoRetry) {
  CreateWindow();
  Status(8);
  ASSERT_EQ(window->Section(), DriverDownloading);
  EXPECT_EQ(MainButton().Text(), u"cancel");
  host.ClearSent();
  Click(MainButton().Handle());
  // The press itself changes the section, with no status from the host. As the section handlers
  // are skipped, no SHOW_SECTION may appear next to the cancel command.
  EXPECT_EQ(window->Section(), DriverDownloadStopped);
  EXPECT_EQ(MainButton().Text(), u"Retry");
  EXPECT_THAT(Sent(), ElementsAre("LIBTARVEL_COMMAND_DOWNLOAD_DRIVER_CANCEL"));  // no handler ran
  EXPECT_EQ(host.Sent()[0].window, deviceKey);

  // The cancelling press blocks the button too, so the retry counts once that time has passed.
  Advance(ConnectWindow::kMainButtonBlockMs);
  Click(MainButton().Handle());
  EXPECT_EQ(host.CountSent("LIBTARVEL_COMMAND_RETRY_CONNECT_DEVICE"), 1u);
}

TEST_F(ConnectWindowTest, MainButtonBySection) {
  struct Case {
    std::int32_t code;
    const char16_t* text;
    const char* sent;  // null: the press sends nothing
  };
  const Case cases[] = {
      {18, u"Show Again", "LIBTARVEL_COMMAND_DEBUG_AUTHORIZE_RETRY"},
      {10, u"Retry", "LIBTARVEL_COMMAND_RETRY_CONNECT_DEVICE"},
      {14, u"Retry", "LIBTARVEL_COMMAND_RETRY_CONNECT_DEVICE"},
      {2, u"Back", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    // A new window for each case also gives an unblocked button; on a shared one the press of the
    // case before would still block it.
    CreateWindow();
    Status(c.code);
    EXPECT_EQ(MainButton().Text(), c.text);
    host.ClearSent();
    Click(MainButton().Handle());
    if (c.sent != nullptr) {
      EXPECT_EQ(host.CountSent(c.sent), 1u);
    } else {
      EXPECT_EQ(window->Section(), ConnectFailed);  // "Back" leads to the checklist
    }
    window.reset();
  }
}

TEST_F(ConnectWindowTest, MainButtonSitsAtTheBottomRight) {
  CreateWindow();
  Status(17);
  const win::Rect button = win::GetWindowRelativeRect(Child(ConnectWindow::kMainButtonId));
  // The right edge is 1220 and the bottom 770. For code 2 the button sits 10 pixels lower, at 780.
  EXPECT_EQ(button.Right(), 1280 - 60);
  EXPECT_EQ(button.Bottom(), 800 - 30);
  Status(2);
  const win::Rect back = win::GetWindowRelativeRect(Child(ConnectWindow::kMainButtonId));
  EXPECT_EQ(back.Bottom(), 800 - 20);
}

TEST_F(ConnectWindowTest, CopyButtonCopiesAndRestsFiveSeconds) {
  CreateWindow();
  Status(14, [](CommandRequest& r) { r.pointer = FakeHost::HostText(u"Model X"); });
  const win::WindowHandle copy = Child(ConnectWindow::kCopyButtonId);
  ASSERT_TRUE(win::IsWindowVisible(copy));
  const win::Rect copyRect = win::GetWindowRelativeRect(copy);
  const win::Rect mainRect = win::GetWindowRelativeRect(Child(ConnectWindow::kMainButtonId));
  // The copy button ends 10 pixels left of the main button and shares its top and bottom.
  EXPECT_EQ(copyRect.Right(), mainRect.x - 10);
  EXPECT_EQ(copyRect.y, mainRect.y);
  EXPECT_EQ(copyRect.Bottom(), mainRect.Bottom());

  // The clipboard is emptied first so that text left from earlier cannot pass for the copy. It has
  // to be open while it is emptied, and closed again before the window can open it.
  win::OpenClipboard(nullptr);
  win::EmptyClipboard();
  win::CloseClipboard();
  Click(copy);
  EXPECT_EQ(win::GetClipboardText(), u"Model X");
  EXPECT_FALSE(win::IsWindowEnabled(copy));
  Advance(ConnectWindow::kCopyButtonBlockMs);
  EXPECT_TRUE(win::IsWindowEnabled(copy));
}

TEST_F(ConnectWindowTest, AnimationAdvancesOneFramePerTickInConnecting) {
  CreateWindow();
  Status(1);
  gfx::Bitmap* animation = host.Images().at("connect\\connect-animation.gif");
  // Frames are counted from wherever the image stands, modulo the frame count, so the checks also
  // hold when the animation wraps to frame 0.
  const int first = animation->CurrentFrame();
  // The first tick has its own delay; the ones after it follow the image's frame delay.
  Advance(ConnectWindow::kFirstAnimationDelayMs);
  EXPECT_EQ(animation->CurrentFrame(), (first + 1) % kAnimationFrames);
  Advance(kAnimationDelayMs);
  EXPECT_EQ(animation->CurrentFrame(), (first + 2) % kAnimationFrames);
  EXPECT_EQ(window->AnimationRect().GetSize(), kAnimation);

  // A status of the same section leaves the animation running.
  Status(3);
  // One more frame delay must give exactly one more frame, so the repeated status neither stops
  // the ticks nor adds an extra one.
  Advance(kAnimationDelayMs);
  EXPECT_EQ(animation->CurrentFrame(), (first + 3) % kAnimationFrames);

  // Elsewhere the ticks change nothing.
  Status(18);
  // Code 18 leads to Authorize. The frame is read after the change, so a step taken before it
  // would not matter.
  const int stopped = animation->CurrentFrame();
  Advance(1000);
  EXPECT_EQ(animation->CurrentFrame(), stopped);
}

TEST_F(ConnectWindowTest, StatusBarSitsBelowTheConnectingRow) {
  CreateWindow();
  Status(1);
  // Row top = 60 + icon 28 + 8; status bar 100 below the phone's bottom, from 100 to width - 100.
  const win::Rect bar = window->StatusBarRect();
  // The width is 1280 - 2 x 100 = 1080.
  EXPECT_EQ(bar, (win::Rect{100, 96 + kPhone.height + 100, 1080, 10}));
  // The area starts 30 above the bar for the text and is 40 high, so it ends level with the bottom
  // of the 10 pixel bar.
  EXPECT_EQ(window->StatusArea(), (win::Rect{100, bar.y - 30, 1080, 40}));
  Status(5);
  // In DriverInstalling the bar is placed at 406, whatever the height of the phone picture.
  EXPECT_EQ(window->StatusBarRect().y, 170 + 220 + 16);  // below the driver warning screenshot
}

}  // namespace
}  // namespace tarvel::test
