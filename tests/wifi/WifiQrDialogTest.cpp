/*
 * Tests the Wi-Fi dialog from its text helpers up to its pixels on the headless screen. Two plain
 * tests cover NetworkText and FormatHint; the others run a real modal dialog through
 * WifiDialogFixture. Run blocks until the dialog ends, so the checks on a live dialog sit in steps
 * executed inside its loop, and such a step normally finishes with the connected event. Codes
 * arrive through Update or a ZEVSubject, after which the tests read the layout, the draw list or a
 * screenshot.
 */
#include "wifi/WifiQrDialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QrScan.h"
#include "WifiDialogFixture.h"
#include "gfx/Surface.h"
#include "module/Module.h"
#include "module/ZEVSubject.h"
#include "win/Screen.h"

namespace tarvel::test {
namespace {

using tarvel::testing::ScanQrCodes;

// Stops at the opening bracket, so a test can append the network it expects, or nothing when there
// is no address yet.
constexpr char16_t kHintStart[] = u"Please insure that your phone and computer within the same network (";

// A text without a dot, such as a computer name or an IPv6 address, comes back unchanged, while a
// trailing dot still gets its X.
TEST(WifiTexts, NetworkTextReplacesThePartAfterTheLastDot) {
  const std::pair<std::u16string, std::u16string> cases[] = {
      {u"192.168.1.23", u"192.168.1.X"},
      {u"10.0.0.7", u"10.0.0.X"},
      {u"my-pc", u"my-pc"},
      {u"fe80::1", u"fe80::1"},
      {u"", u""},
      {u"host.", u"host.X"},
  };
  for (const auto& [address, network] : cases) EXPECT_EQ(NetworkText(address), network);
}

// Only %s and %% are interpreted; other percent sequences stay in the text as they are, so a
// translated hint cannot ask for arguments that do not exist.
TEST(WifiTexts, HintFormattingTakesOnlyPercentSAndStaysWithin260Characters) {
  EXPECT_EQ(FormatHint(u"(%s) 100%% %d %x", u"10.0.0.X"), u"(10.0.0.X) 100% %d %x");
  const std::u16string longNetwork(400, u'a');
  const std::u16string hint = FormatHint(u"network (%s)", longNetwork);
  // The limit of 260 counts the terminator, which leaves 259 characters. "network (" takes 9 of
  // them, so 250 of the 400 letters fit and the closing bracket is lost.
  EXPECT_EQ(hint.size(), 259u);
  EXPECT_EQ(hint, u"network (" + longNetwork.substr(0, 250));
  // A cut never leaves half of a surrogate pair.
  std::u16string pairs;
  // Each symbol takes two UTF-16 units. A cut at 259 would split the 130th pair, so the result
  // ends after 129 whole pairs, at 258, and its last unit is a low surrogate.
  for (int i = 0; i < 200; ++i) pairs += u"\U0001F4F1";
  const std::u16string cut = FormatHint(u"%s", pairs);
  EXPECT_EQ(cut.size(), 258u);
  EXPECT_EQ(cut.back(), u'\xDCF1');
}

using WifiQrDialogTest = WifiDialogFixture;

TEST_F(WifiQrDialogTest, ConnectedEventEndsTheDialogWithZero) {
  WifiQrDialog dialog(u"Wi-Fi");
  bool wasRunning = false;
  // The step runs while Run is still blocking, which is why wasRunning has to be recorded here and
  // checked after the return.
  const int result = RunDialog(dialog, {[&] {
                                 wasRunning = dialog.IsRunningModal();
                                 dialog.Update(nullptr, WifiQrDialog::kEventWifiConnected);
                               }});
  EXPECT_TRUE(wasRunning);
  EXPECT_EQ(result, 0);
  EXPECT_FALSE(dialog.IsWindow());
  // Without a running dialog the event does nothing.
  dialog.Update(nullptr, WifiQrDialog::kEventWifiConnected);
}

TEST_F(WifiQrDialogTest, BothCloseButtonsEndTheDialogWithZero) {
  // Each button gets a dialog of its own, because the click ends the one it belongs to.
  for (int id : {WifiQrDialog::kCloseImageId, WifiQrDialog::kCloseButtonId}) {
    SCOPED_TRACE(id);
    WifiQrDialog dialog(u"Wi-Fi");
    const int result = RunDialog(dialog, {[&] { driver.Click(driver.FindChild(dialog.Handle(), id)); }});
    EXPECT_EQ(result, 0);
  }
}

TEST_F(WifiQrDialogTest, EscEndsTheDialogAsItsCloseButtonsDo) {
  WifiQrDialog dialog(u"Wi-Fi");
  const int result = RunDialog(dialog, {[&] {
                                 win::Screen::Get().Key(win::KeyEvent{win::Key::Escape, 0, true, {}});
                               }});
  EXPECT_EQ(result, 0);
  EXPECT_FALSE(dialog.IsWindow());
}

TEST_F(WifiQrDialogTest, OpensCentredOverTheHostFrameWithTitleAndControls) {
  WifiQrDialog dialog(u"Connect your phone");
  RunDialog(dialog, {[&] {
              // The 800 x 600 dialog is centred in the 1000 x 700 frame: (1000 - 800) / 2 = 100
              // and (700 - 600) / 2 = 50.
              EXPECT_EQ(dialog.GetWindowRect(), (gfx::Rect{100, 50, 800, 600}));
              EXPECT_EQ(dialog.GetWindowText(), u"Connect your phone");
              const std::optional<win::Region> region = win::GetWindowRegion(dialog.Handle());
              ASSERT_TRUE(region.has_value());
              // The region's bounds are one larger than the window in both directions, 801 x 601
              // for 800 x 600.
              EXPECT_EQ(region->bounds, (gfx::Rect{0, 0, 801, 601}));
              EXPECT_EQ(region->ellipseWidth, 5);
              EXPECT_EQ(region->ellipseHeight, 5);
              const gfx::Rect closeImage = win::GetWindowRelativeRect(dialog.GetDlgItem(4007));
              // The image is as large as its 12 x 12 bitmap and sits 6 from the top and right
              // edges, so its left edge is at 800 - 6 - 12 = 782.
              EXPECT_EQ(closeImage, (gfx::Rect{800 - 6 - 12, 6, 12, 12}));
              const gfx::Rect closeButton = win::GetWindowRelativeRect(dialog.GetDlgItem(4009));
              EXPECT_EQ(closeButton.Right(), 780);
              EXPECT_EQ(closeButton.Bottom(), 580);
              EXPECT_EQ(dialog.DownloadLink().Text(), u"https://example.com/app");
              EXPECT_EQ(dialog.HelpLink().Text(), u"Failed to download the App?");
              EXPECT_TRUE(dialog.DownloadLink().IsWindowVisible());
              // GetWindowRect gives screen coordinates, so the dialog's own left edge of 100 is
              // added to the link's 270. The vertical checks below use window-relative rectangles
              // and need no such offset.
              EXPECT_EQ(dialog.DownloadLink().GetWindowRect().x, 100 + 270);
              EXPECT_EQ(win::GetWindowRelativeRect(dialog.DownloadLink()).y,
                        dialog.Step1Circle().Bottom() + 4);
              EXPECT_EQ(win::GetWindowRelativeRect(dialog.HelpLink()).y, dialog.Step2Circle().Bottom() + 4);
              // Before the first code: an empty square, "IP: " alone, the hint with an empty network.
              EXPECT_EQ(dialog.QrImage(), nullptr);
              EXPECT_TRUE(dialog.HintText().starts_with(std::u16string(kHintStart) + u"), and click"));
              dialog.Update(nullptr, WifiQrDialog::kEventWifiConnected);
            }});
}

// The layout of the description: the square at (40, 80), 180 wide; the hint beside it; the picture 30
// under the hint, centred on it; the scan text 20 under the picture; the badges 40 and 86 under it.
TEST_F(WifiQrDialogTest, CodeEventShowsTheCodeAndASecondOneMovesTheLayout) {
  WifiQrDialog dialog(u"Wi-Fi");
  RunDialog(
      dialog, {[&] {
        SendCode(dialog, u"192.168.1.23", 8080);
        ASSERT_NE(dialog.QrImage(), nullptr);
        EXPECT_EQ(dialog.Address(), u"192.168.1.23");
        EXPECT_EQ(dialog.Number(), 8080);
        EXPECT_EQ(dialog.QrSquare(), (gfx::Rect{40, 80, 180, 180}));
        // The address line starts 20 under the square: 80 + 180 + 20 = 280.
        EXPECT_EQ(dialog.AddressRect().y, 280);
        EXPECT_TRUE(dialog.HintText().starts_with(std::u16string(kHintStart) + u"192.168.1.X), and click"));
        EXPECT_NE(dialog.HintText().find(u"\"Allow access\""), std::u16string::npos);
        const gfx::Rect hint = dialog.HintRect();
        EXPECT_EQ(hint.x, 240);
        EXPECT_EQ(hint.y, 80);
        EXPECT_EQ(hint.Right(), 780);
        const gfx::Rect picture = dialog.PictureRect();
        EXPECT_EQ(picture.GetSize(), kFirewallPicture);
        // The hint spans 240 to 780, so it is 540 wide and the 300 wide picture starts at 240 +
        // (540 - 300) / 2 = 360.
        EXPECT_EQ(picture.x, hint.x + (hint.width - 300) / 2);
        EXPECT_EQ(picture.y, hint.Bottom() + 30);
        EXPECT_EQ(dialog.ScanRect().y, picture.Bottom() + 20);
        EXPECT_EQ(dialog.Step1Circle(), (gfx::Rect{240, dialog.ScanRect().Bottom() + 40, 19, 19}));
        EXPECT_EQ(dialog.Step2Circle(), (gfx::Rect{240, dialog.ScanRect().Bottom() + 86, 19, 19}));
        // The first code's pixels (a new image may well reuse the freed one's address).
        const auto qrPixels = [&dialog] {
          // Copies the pixels out, because the next code replaces the image and a pointer to the
          // first one could no longer be read.
          const gfx::Surface& qr = dialog.QrImage()->Frame(0);
          return std::vector<std::uint8_t>(qr.Data(), qr.Data() + qr.Stride() * qr.Height());
        };
        const std::vector<std::uint8_t> first = qrPixels();
        const int firstScanTop = dialog.ScanRect().y;

        // A much longer address makes the hint take more lines: everything under it moves down.
        const std::u16string longAddress = u"very-long-computer-name.office.example.local.network.lan";
        // Only the part after the last dot becomes X, so nearly the whole name lands in the hint
        // and makes it wrap onto more lines.
        SendCode(dialog, longAddress, 1);
        ASSERT_NE(dialog.QrImage(), nullptr);
        EXPECT_NE(qrPixels(), first);
        // The growth is measured rather than fixed, so the check does not depend on the font's
        // line height. The picture and the scan text must both move by exactly this amount.
        const int grown = dialog.HintRect().height - hint.height;
        EXPECT_GT(grown, 0);
        EXPECT_EQ(dialog.PictureRect().y, picture.y + grown);
        EXPECT_EQ(dialog.ScanRect().y, firstScanTop + grown);
        EXPECT_EQ(dialog.Step1Circle().y, dialog.ScanRect().Bottom() + 40);
        EXPECT_EQ(win::GetWindowRelativeRect(dialog.HelpLink()).y, dialog.Step2Circle().Bottom() + 4);
        dialog.Update(nullptr, WifiQrDialog::kEventWifiConnected);
      }});
}

TEST_F(WifiQrDialogTest, AFailedCodeLeavesTheSquareEmptyAndShowsTheNewAddress) {
  WifiQrDialog dialog(u"Wi-Fi");
  RunDialog(
      dialog, {[&] {
        SendCode(dialog, u"192.168.1.23", 1);
        ASSERT_NE(dialog.QrImage(), nullptr);
        ::testing::internal::CaptureStderr();
        // The address alone is 3008 characters and ":2" makes it 3010 bytes, more than the 2953 a
        // QR code can hold at level L, so encoding fails after a code was already on show.
        SendCode(dialog, u"10.1.2.3" + std::u16string(3000, u'a'), 2);
        EXPECT_TRUE(::testing::internal::GetCapturedStderr().starts_with("Failed to encode the input data"));
        EXPECT_EQ(dialog.QrImage(), nullptr);
        EXPECT_EQ(dialog.Number(), 2);
        // With no code image the firewall picture is the only item left to draw.
        EXPECT_TRUE(dialog.DrawList().size() == 1 && dialog.DrawList()[0].image == &firewall);
        // The centre of the square is white: the old code is gone.
        const gfx::Rect square = dialog.QrSquare();
        const gfx::Point centre{square.x + square.width / 2, square.y + square.height / 2};
        EXPECT_EQ(driver.PixelAt(dialog.Handle(), centre), 0xFFFFFFFFu);
        // A null record changes nothing.
        dialog.Update(nullptr, WifiQrDialog::kEventWifiCode);
        EXPECT_EQ(dialog.Number(), 2);
        dialog.Update(nullptr, WifiQrDialog::kEventWifiConnected);
      }});
}

TEST_F(WifiQrDialogTest, MissingFirewallPictureCountsAsZeroByZero) {
  // The entry is removed before the dialog is created, so the dialog never sees the picture.
  host.Images().erase("connect\\wifi-connect-firewall-block.png");
  WifiQrDialog dialog(u"Wi-Fi");
  RunDialog(dialog, {[&] {
              SendCode(dialog, u"192.168.1.23", 1);
              EXPECT_EQ(dialog.PictureRect().GetSize(), (gfx::Size{0, 0}));
              // Both gaps around the picture remain although it has no height: 30 + 0 + 20 = 50.
              EXPECT_EQ(dialog.ScanRect().y, dialog.HintRect().Bottom() + 50);
              ASSERT_EQ(dialog.DrawList().size(), 1u);
              EXPECT_EQ(dialog.DrawList()[0].image, dialog.QrImage());
              dialog.Update(nullptr, WifiQrDialog::kEventWifiConnected);
            }});
}

TEST_F(WifiQrDialogTest, AtScaleOneAndAHalfEveryLengthIsScaledSeparately) {
  // The scale is set before the dialog is constructed, so its whole layout is made at 1.5.
  g_dpiScale = 1.5f;
  WifiQrDialog dialog(u"Wi-Fi");
  RunDialog(dialog, {[&] {
              SendCode(dialog, u"192.168.1.23", 1);
              EXPECT_EQ(dialog.GetWindowRect().GetSize(), (gfx::Size{1200, 900}));
              // The position scales as well as the size: 40, 80 and 180 become 60, 120 and 270.
              EXPECT_EQ(dialog.QrSquare(), (gfx::Rect{60, 120, 270, 270}));
              EXPECT_EQ(dialog.Step1Circle().GetSize(), (gfx::Size{28, 28}));  // 19 * 1.5 truncated
              EXPECT_EQ(dialog.PictureRect().GetSize(), (gfx::Size{450, 270}));
              // The code is drawn at its pixel size times the scale, centred in the square.
              ASSERT_FALSE(dialog.DrawList().empty());
              const DrawItem& code = dialog.DrawList()[0];
              EXPECT_EQ(code.width, static_cast<int>(dialog.QrImage()->Width() * 1.5f));
              EXPECT_EQ(code.x, 60 + (270 - code.width) / 2);
              EXPECT_EQ(win::GetWindowRelativeRect(dialog.DownloadLink()).x, 405);
              // The close image 9 from the right and top, the "Close" button 30 from the right and bottom.
              const gfx::Rect client = dialog.GetClientRect();
              const gfx::Rect image =
                  win::GetWindowRelativeRect(win::GetDlgItem(dialog.Handle(), WifiQrDialog::kCloseImageId));
              EXPECT_EQ(client.width - image.Right(), 9);
              EXPECT_EQ(image.y, 9);
              const gfx::Rect close =
                  win::GetWindowRelativeRect(win::GetDlgItem(dialog.Handle(), WifiQrDialog::kCloseButtonId));
              EXPECT_EQ(client.width - close.Right(), 30);
              EXPECT_EQ(client.height - close.Bottom(), 30);
              dialog.Update(nullptr, WifiQrDialog::kEventWifiConnected);
            }});
}

TEST_F(WifiQrDialogTest, LinksOpenTheirTargetAndABareTargetOverHttps) {
  WifiQrDialog dialog(u"Wi-Fi");
  RunDialog(dialog, {[&] {
              driver.Click(dialog.DownloadLink().Handle());
              driver.Click(dialog.HelpLink().Handle());
              dialog.Update(nullptr, WifiQrDialog::kEventWifiConnected);
            }});
  EXPECT_EQ(openedUrls,
            (std::vector<std::string>{"https://example.com/app", "https://example.com/help/install-app"}));
}

TEST_F(WifiQrDialogTest, LinksSitOnWhiteAndOtherControlsAreTransparent) {
  WifiQrDialog dialog(u"Wi-Fi");
  RunDialog(dialog, {[&] {
              win::ControlColours colours;
              // An arbitrary starting colour, so that white afterwards proves the dialog set the
              // background itself.
              colours.background = gfx::Colour::FromGdi(0x123456);
              EXPECT_EQ(
                  win::RequestControlColours(dialog.HelpLink().Handle(), win::Msg::CtlColorStatic, colours),
                  win::Brush::White());
              EXPECT_EQ(colours.background, gfx::Colour::FromGdi(0xFFFFFF));
              win::ControlColours button;
              // For the button the hollow brush paints nothing and the transparent mode leaves the
              // background behind its text alone, so the dialog's surface shows through.
              EXPECT_EQ(win::RequestControlColours(dialog.GetDlgItem(4009), win::Msg::CtlColorButton, button),
                        win::Brush::Hollow());
              EXPECT_EQ(button.mode, win::BackgroundMode::Transparent);
              dialog.Update(nullptr, WifiQrDialog::kEventWifiConnected);
            }});
}

TEST_F(WifiQrDialogTest, DraggedByAnyPointOfItsSurface) {
  WifiQrDialog dialog(u"Wi-Fi");
  RunDialog(dialog, {[&] {
              const gfx::Rect before = dialog.GetWindowRect();
              // The mouse goes down 400 right of and 500 below the dialog's corner, and is
              // released 30 further right and 20 further down. The window must follow by that same
              // distance.
              driver.PressAt({before.x + 400, before.y + 500});
              driver.MoveTo(gfx::Point{before.x + 430, before.y + 520});
              driver.ReleaseAt({before.x + 430, before.y + 520});
              EXPECT_EQ(dialog.GetWindowRect(), before.Offset(30, 20));
              dialog.Update(nullptr, WifiQrDialog::kEventWifiConnected);
            }});
}

// The code on the screen, as a phone would see it, reads back as the connection text; repaints draw
// the same pixels.
TEST_F(WifiQrDialogTest, ScreenshotOfTheRunningDialogScansAsTheConnectionText) {
  WifiQrDialog dialog(u"Wi-Fi");
  RunDialog(dialog, {[&] {
              // SendCode returns once the dialog is idle again, so the screenshot already shows
              // the new code.
              SendCode(dialog, u"192.168.100.200", 65535);
              Screenshot(dialog, "wifi-dialog");
              std::unique_ptr<gfx::Surface> shot = Capture(dialog);
              ASSERT_NE(shot, nullptr);
              if (tarvel::testing::kCanScanQrCodes) {
                EXPECT_EQ(ScanQrCodes(*shot), std::vector<std::string>{"192.168.100.200:65535"});
              }
              // The badges are blue, the frame grey, the title band in the title colour.
              const gfx::Rect badge = dialog.Step1Circle();
              // x + 9 is the middle column of the 19 pixel badge. The next check reads row 599,
              // the last row of the 600 high window, where the frame runs.
              EXPECT_EQ(shot->PixelAt(badge.x + 9, badge.y + 15), 0xFF237DEDu);
              EXPECT_EQ(shot->PixelAt(400, 599), 0xFF7F7F7Fu);

              dialog.Invalidate(true);
              driver.PumpUntilIdle();
              std::unique_ptr<gfx::Surface> again = Capture(dialog);
              // The sizes are compared first, so the loops never read outside the second picture;
              // they stop at the first pixel that differs.
              bool same = again->GetSize() == shot->GetSize();
              for (int y = 0; same && y < shot->Height(); ++y) {
                for (int x = 0; same && x < shot->Width(); ++x)
                  same = shot->PixelAt(x, y) == again->PixelAt(x, y);
              }
              EXPECT_TRUE(same);
              dialog.Update(nullptr, WifiQrDialog::kEventWifiConnected);
            }});
}

// The host may open a second dialog over the first ("LIBTARVEL_COMMAND_CONNECT_VIA_WIFI" while one
// runs): both receive the panel's events, and the connected event ends both.
TEST_F(WifiQrDialogTest, SecondDialogOverTheFirstGetsTheEventsToo) {
  // The subject stands in for the device panel. It is declared before the dialogs, so it is
  // destroyed after them.
  ZEVSubject panelSubject;
  WifiQrDialog first(u"first");
  WifiQrDialog second(u"second");
  panelSubject.Attach(&first);
  // Starts at a value other than the expected 0, so the final check shows that the second Run
  // really returned.
  int secondResult = -5;
  // The first step opens the second dialog; the step queued inside it runs in the second dialog's loop.
  driver.WhenIdle([&] {
    panelSubject.Attach(&second);
    // Has to be queued before second.Run, which blocks this step until the second dialog ends.
    driver.WhenIdle([&] {
      HostWifiCode code(u"10.0.0.7", 5);
      panelSubject.Notify(code.Get(), WifiQrDialog::kEventWifiCode);
      EXPECT_NE(first.QrImage(), nullptr);
      EXPECT_NE(second.QrImage(), nullptr);
      EXPECT_EQ(driver.TopWindow(), second.Handle());
      // One notification ends both dialogs, but their loops unwind from the inside out: second.Run
      // returns first, the outer step finishes, and then first.Run can return.
      panelSubject.Notify(nullptr, WifiQrDialog::kEventWifiConnected);
    });
    secondResult = second.Run(panel.Handle());
    // Detached as soon as its loop is over, so the subject keeps no pointer to a dialog that has
    // finished.
    panelSubject.Detach(&second);
  });
  const int firstResult = first.Run(panel.Handle());
  panelSubject.Detach(&first);
  EXPECT_EQ(secondResult, 0);
  EXPECT_EQ(firstResult, 0);
}

}  // namespace
}  // namespace tarvel::test
