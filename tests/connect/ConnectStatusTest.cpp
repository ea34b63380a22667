// Connection statuses: sections, step flags, percentages and the commands they cause.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "ConnectFixture.h"

namespace tarvel::test {
namespace {

using ::testing::ElementsAre;

// Sends numeric status records to a connection window and checks the section, percentages, step
// flags and texts it ends up with, as well as the commands it passes to the fake host. The table
// rows pair one code with the state expected from a new window; the later tests mostly send
// several codes in a row, because the outcome there depends on the section or progress left by the
// code before. A window has to exist before a status is sent, and tests that check commands first
// clear the record so that setup traffic is not counted.
struct StatusCase {
  std::int32_t code;
  // Sent as the record's integer. Code 20 is the one row with a value other than 1: it expects
  // 60.87 % for 3.
  std::int64_t argument;
  ConnectSection section;
  float header;
  float status;
  // Indexed from 0, while StepLit counts from 1. In the table, codes 1 to 18 light the first step,
  // 19 and 20 to 22 the first two, and 23 all three.
  bool steps[3];
};

// From a fresh window (Home, 0 %, no step lit).
const StatusCase kCases[] = {
    {0, 1, ConnectFailed, 0.f, 0.f, {false, false, false}},
    {1, 1, Connecting, 2.63f, 2.63f, {true, false, false}},
    {2, 1, UsbDebugging, 5.26f, 5.26f, {true, false, false}},
    {4, 1, MtpNotice, 10.53f, 10.53f, {true, false, false}},
    {5, 1, DriverInstalling, 13.16f, 13.16f, {true, false, false}},
    {6, 1, DriverDownloadFailed, 15.79f, 15.79f, {true, false, false}},
    {7, 1, DriverDownloading, 0.f, 0.f, {true, false, false}},
    {8, 1, DriverDownloading, 21.05f, 21.05f, {true, false, false}},
    {10, 1, DriverDownloadStopped, 26.32f, 26.32f, {true, false, false}},
    {11, 1, DriverDownloadFailed, 28.95f, 28.95f, {true, false, false}},
    {12, 1, DriverDownloading, 0.f, 0.f, {true, false, false}},
    {13, 1, DriverInstalling, 34.21f, 34.21f, {true, false, false}},
    {15, 1, DriverInstalling, 39.47f, 39.47f, {true, false, false}},
    {16, 1, Connecting, 42.11f, 42.11f, {true, false, false}},
    {17, 1, ConnectFailed, 44.74f, 44.74f, {true, false, false}},
    {18, 1, Authorize, 47.37f, 47.37f, {true, false, false}},
    {19, 1, Connecting, 50.f, 50.f, {true, true, false}},
    {20, 3, ConnectFailed, 60.87f, 60.87f, {true, true, false}},
    {21, 1, ConnectFailed, 53.80f, 53.80f, {true, true, false}},
    {22, 1, Connecting, 53.99f, 53.99f, {true, true, false}},
    {23, 1, DeviceManager, 100.f, 100.f, {true, true, true}},
    {24, 1, Home, 100.f, 100.f, {false, false, false}},
    {-1, 1, Home, 0.f, 0.f, {false, false, false}},
};

class ConnectStatusTest : public ConnectFixture {};

TEST_F(ConnectStatusTest, EachCodeSelectsItsSectionStepsAndPercentages) {
  for (const StatusCase& c : kCases) {
    SCOPED_TRACE(testing::Message() << "code " << c.code);
    CreateWindow();
    Status(c.code, [&](CommandRequest& r) { r.integer = c.argument; });
    EXPECT_EQ(window->Section(), c.section);
    // Up to code 19, the percentages above zero are code / 38: 5 gives 13.16 and 19 gives 50. The
    // table rounds to two decimals (1 / 38 is 2.6316, written 2.63), hence the tolerance.
    EXPECT_NEAR(window->HeaderPercent(), c.header, 0.01);
    EXPECT_NEAR(window->StatusPercent(), c.status, 0.01);
    for (int step = 1; step <= 3; ++step) EXPECT_EQ(window->StepLit(step), c.steps[step - 1]) << step;
    // The next row must not inherit progress. The 0 % header of code 12, for instance, holds
    // because the window is new; after code 8 the header would stay where it was.
    window.reset();
  }
}

TEST_F(ConnectStatusTest, PanelTableIsUsedWhenGiven) {
  const auto table = StatusSectionMap();
  EXPECT_EQ(table.size(), 24u);
  EXPECT_EQ(table.at(14), DriverInstallFailed);
  CreateWindow();
  window->SetStatusSections(&table);
  Status(18);
  EXPECT_EQ(window->Section(), Authorize);
  // The window is in Authorize at this point, so ending in Home shows that 99 caused a real change
  // of section.
  Status(99);
  EXPECT_EQ(window->Section(), Home);
}

TEST_F(ConnectStatusTest, DownloadProgressMovesOnlyTheStatusBar) {
  CreateWindow();
  Status(8);
  // Code 8 has set both percentages; the header's value is kept to show that neither code 9 nor
  // code 12 moves it.
  const float header = window->HeaderPercent();
  Status(9, [](CommandRequest& r) {
    r.totalBytes = 4 * 1024 * 1024;
    r.doneBytes = 1024 * 1024;
  });
  EXPECT_FLOAT_EQ(window->HeaderPercent(), header);
  // 1 MiB of 4 MiB is 25 %.
  EXPECT_FLOAT_EQ(window->StatusPercent(), 25.f);
  EXPECT_FALSE(window->SizeText().empty());
  // The size text holds the done and total amounts around a slash; the wording of the amounts is
  // left open here.
  EXPECT_NE(window->SizeText().find(u'/'), std::u16string::npos);

  // Zero or negative totals change nothing; a done count beyond the total stops at 100 %.
  Status(9, [](CommandRequest& r) { r.totalBytes = 0, r.doneBytes = 5; });
  // Neither record may reach the division: the bar has to keep the 25 % from the valid record
  // above.
  Status(9, [](CommandRequest& r) { r.totalBytes = -10, r.doneBytes = 5; });
  EXPECT_FLOAT_EQ(window->StatusPercent(), 25.f);
  // INT64_MAX x 100 does not fit in 64 bits, so the cap at 100 % has to hold without relying on
  // that product.
  Status(9, [](CommandRequest& r) { r.totalBytes = 10, r.doneBytes = INT64_MAX; });
  EXPECT_FLOAT_EQ(window->StatusPercent(), 100.f);

  // Code 12 belongs to the same section as 8 and 9, yet it must drop the size text left by the
  // last progress record.
  Status(12);
  EXPECT_TRUE(window->SizeText().empty());
  EXPECT_FLOAT_EQ(window->HeaderPercent(), header);
}

// Download percentages are whole numbers, rounded down (2 of 3 is 66, 995 of 1000 is 99), and the bar's
// fill ends there: 1080 x 66 / 100 = 712 pixels.
TEST_F(ConnectStatusTest, DownloadPercentagesTruncate) {
  CreateWindow();
  Status(8);
  const struct {
    std::int64_t done, total;
    float percent;
  } cases[] = {{2, 3, 66.f}, {995, 1000, 99.f}, {1, 3, 33.f}, {999'999, 1'000'000, 99.f}};
  // The cases share one window and go up and down (66, 99, 33, 99), so the bar must also be able
  // to move back.
  for (const auto& c : cases) {
    Status(9, [&](CommandRequest& r) { r.totalBytes = c.total, r.doneBytes = c.done; });
    EXPECT_FLOAT_EQ(window->StatusPercent(), c.percent) << c.done << " of " << c.total;
  }
  // The loop left the bar at 99 %, so 2 of 3 is sent again to get the 712 pixel fill.
  Status(9, [](CommandRequest& r) { r.totalBytes = 3, r.doneBytes = 2; });
  // Lets the window repaint before its pixels are read.
  Pump();
  const gfx::Rect bar = window->StatusBarRect();
  // With 712 filled pixels, offset 711 is the last lit one and 712 the first in the unfilled grey.
  // The bar is 10 high, so 5 down is its middle.
  const std::uint32_t lit = driver.PixelAt(window->Handle(), gfx::Point{bar.x + 711, bar.y + 5});
  EXPECT_NE(lit, 0xFFDDDDDDu);
  EXPECT_NE(lit, 0xFFFFFFFFu);
  EXPECT_EQ(driver.PixelAt(window->Handle(), gfx::Point{bar.x + 712, bar.y + 5}), 0xFFDDDDDDu);
}

TEST_F(ConnectStatusTest, StatusTextDeviceAndReleasedTexts) {
  CreateWindow();
  Status(1, [](CommandRequest& r) { r.wideText = u"Detecting"; });
  EXPECT_EQ(window->StatusText(), u"Detecting");
  EXPECT_EQ(window->DeviceId(), u"device-1");
  EXPECT_EQ(window->VendorKey(), "vendor-a");
  // This status carries no text, and the earlier "Detecting" must not remain.
  Status(3);
  EXPECT_TRUE(window->StatusText().empty());

  // Code 7 hands over a narrow text and code 14 a wide copy text; both are the window's to free
  // (the FakeHost fails the test when one is left).
  Status(7, [](CommandRequest& r) { r.text = FakeHost::HostText(std::string("driver.inf")); });
  Status(14, [](CommandRequest& r) { r.pointer = FakeHost::HostText(u"Pixel"); });
  EXPECT_EQ(window->Section(), DriverInstallFailed);
  EXPECT_EQ(window->CopyText(), u"Pixel");

  // A record without device information keeps the device the window knows.
  Status(3, [](CommandRequest& r) { r.data = nullptr; });
  EXPECT_EQ(window->DeviceId(), u"device-1");
}

TEST_F(ConnectStatusTest, Code19AsksTheHostToConnectTheApp) {
  CreateWindow();
  host.ClearSent();
  Status(19);
  const auto sent = host.SentNamed("LIBTARVEL_COMMAND_USB_CONNECT_TO_APP");
  ASSERT_EQ(sent.size(), 1u);
  // The device is named by its id in the wide text, not by a window or key.
  EXPECT_EQ(sent[0].wideText, u"device-1");
}

TEST_F(ConnectStatusTest, SameSectionRunsNoHandler) {
  CreateWindow();
  Status(1);
  host.ClearSent();
  // Codes 3 and 16 select Connecting, which code 1 has already entered, so no leaving or entering
  // handler may run.
  Status(3);
  Status(16);
  EXPECT_EQ(window->Section(), Connecting);
  EXPECT_EQ(host.CountSent("LIBTARVEL_COMMAND_SHOW_SECTION"), 0u);
}

// Connected sends SHOW_SECTION 0 on entering and on leaving; MtpNotice, left before it, sends nothing.
TEST_F(ConnectStatusTest, ConnectedPassesOnToDeviceManager) {
  CreateWindow();
  Status(4);
  host.ClearSent();
  Status(23);
  EXPECT_EQ(window->Section(), DeviceManager);
  const auto shows = host.SentNamed("LIBTARVEL_COMMAND_SHOW_SECTION");
  // Connected is passed through within the one status: its two commands go out before the manager
  // is shown.
  ASSERT_EQ(shows.size(), 2u);
  for (const auto& show : shows) {
    EXPECT_EQ(show.integer, 0);
    EXPECT_EQ(show.window, window->Handle());
  }
  const auto managers = host.SentNamed("LIBTARVEL_COMMAND_SHOW_MANAGER");
  ASSERT_EQ(managers.size(), 1u);
  EXPECT_EQ(managers[0].window, window->Handle());
  // Then the permission check of the connected device.
  EXPECT_THAT(Sent(),
              ElementsAre("LIBTARVEL_COMMAND_SHOW_SECTION", "LIBTARVEL_COMMAND_SHOW_SECTION",
                          "LIBTARVEL_COMMAND_SHOW_MANAGER", "LIBTARVEL_COMMAND_REQUEST_APP_PERMISSION_ACCESS",
                          "LIBTARVEL_COMMAND_DO_QUERY_TYPE_COUNT_AND_SIZE"));
  EXPECT_FALSE(win::IsWindowVisible(Child(ConnectWindow::kMainButtonId)));
  EXPECT_FALSE(win::IsWindowVisible(Child(ConnectWindow::kDetailButtonId)));
}

TEST_F(ConnectStatusTest, ConnectedFromConnectingAlsoReportsLeavingConnecting) {
  CreateWindow();
  Status(19);
  host.ClearSent();
  Status(23);
  // One from leaving Connecting, then two from entering and leaving Connected.
  EXPECT_EQ(host.CountSent("LIBTARVEL_COMMAND_SHOW_SECTION"), 3u);
  EXPECT_EQ(host.CountSent("LIBTARVEL_COMMAND_SHOW_MANAGER"), 1u);
}

TEST_F(ConnectStatusTest, LowerStatusInDeviceManagerDisconnectsFirst) {
  CreateWindow();
  Status(23);
  host.ClearSent();
  Status(1);
  EXPECT_EQ(window->Section(), Connecting);
  const auto& sent = host.Sent();
  ASSERT_FALSE(sent.empty());
  // The disconnect must come before the commands of the section change, so its position is checked
  // as well as its count.
  EXPECT_EQ(sent[0].name, "LIBTARVEL_COMMAND_DEVICE_DISCONNECT");
  EXPECT_EQ(sent[0].integer, 1);
  EXPECT_EQ(sent[0].window, window->Handle());
  EXPECT_EQ(host.CountSent("LIBTARVEL_COMMAND_DEVICE_DISCONNECT"), 1u);

  // Code 23 again, and codes above it, do not disconnect.
  Status(23);
  host.ClearSent();
  // Code 24 also leaves DeviceManager, but as it is not lower than 23 the window goes Home without
  // disconnecting.
  Status(24);
  EXPECT_EQ(host.CountSent("LIBTARVEL_COMMAND_DEVICE_DISCONNECT"), 0u);
  EXPECT_EQ(window->Section(), Home);
}

}  // namespace
}  // namespace tarvel::test
