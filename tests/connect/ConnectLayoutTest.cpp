// Geometry of the step header and of the driver sections' pictures, and the header on screen.

#include <gtest/gtest.h>

#include "ConnectFixture.h"
#include "connect/ConnectLayout.h"
#include "module/Module.h"
#include "module/Resources.h"

namespace tarvel::test {
namespace {

TEST(ConnectLayoutTest, StepHeaderAtScaleOne) {
  const ConnectMetrics& m = ConnectMetrics::Get();
  const StepHeaderLayout header = LayoutStepHeader(m, gfx::Size{1280, 800}, gfx::Size{28, 28}, 50.f);
  EXPECT_EQ(header.icons[0], (gfx::Rect{146, 8, 28, 28}));
  EXPECT_EQ(header.bar, (gfx::Rect{148, 16, 1280 - 296, 12}));  // centred on the icons: 8 + (28 - 12) / 2
  EXPECT_EQ(header.icons[1].x, 148 + (984 - 28) / 2);
  EXPECT_EQ(header.icons[2].Right(), header.bar.Right() + 2);
  EXPECT_EQ(header.fill, (gfx::Rect{149, 17, 491, 10}));  // (984 - 2) x 50 %, rounded down
  EXPECT_EQ(header.labelTop, 8 + 28 + 8);
  EXPECT_EQ(LayoutStepHeader(m, gfx::Size{1280, 800}, gfx::Size{28, 28}, 0.f).fill.width, 0);
  EXPECT_EQ(LayoutStepHeader(m, gfx::Size{1280, 800}, gfx::Size{28, 28}, 100.f).fill.width, 982);
}

TEST(ConnectLayoutTest, LengthsScaleOnceAtOneAndAHalf) {
  g_dpiScale = 1.5f;
  const ConnectMetrics& m = ConnectMetrics::Get();
  EXPECT_EQ(m.leftColumn, 360);
  EXPECT_EQ(m.headerTop, 12);
  EXPECT_EQ(m.step1Left, 219);
  EXPECT_EQ(m.mainButtonBottom, 45);
  g_dpiScale = 1.0f;  // computed once per process: the metrics keep the first scale
  EXPECT_EQ(ConnectMetrics::Get().leftColumn, 360);
}

TEST(ConnectLayoutTest, DriverPictures) {
  const ConnectMetrics& m = ConnectMetrics::Get();
  EXPECT_EQ(DownloadPicture(m, gfx::Size{1280, 800}, gfx::Size{200, 180}), (gfx::Rect{540, 150, 200, 180}));
  EXPECT_EQ(InstallPicture(m, gfx::Size{200, 180}), (gfx::Rect{146, 150, 200, 180}));
  EXPECT_EQ(WarningScreenshot(m, gfx::Size{200, 180}, gfx::Size{420, 220}), (gfx::Rect{386, 170, 420, 220}));
}

class StepHeaderScreenTest : public ConnectFixture {};

TEST_F(StepHeaderScreenTest, LitStepsAndTheFilledPart) {
  CreateWindow();
  Status(19);  // steps 1 and 2, 50 %
  Pump();
  const win::Rect screen = win::GetWindowRect(window->Handle());
  auto pixel = [&](int x, int y) { return driver.PixelAt(gfx::Point{screen.x + x, screen.y + y}); };
  EXPECT_EQ(pixel(146 + 14, 8 + 14), 0xFF2E9E5Bu);        // step 1 lit
  EXPECT_EQ(pixel(148 + 478 + 14, 8 + 14), 0xFF2E9E5Bu);  // step 2 lit
  EXPECT_EQ(pixel(1132 + 2 - 14, 8 + 14), 0xFFBBBBBBu);   // step 3 dark
  EXPECT_EQ(pixel(300, 22), gfx::Colour::FromGdi(GetColour("color:title:background")).ToArgb());  // lit part
  EXPECT_EQ(pixel(900, 22), 0xFFFFFFFFu);  // the rest is white
  EXPECT_EQ(pixel(900, 16), 0xFFDDDDDDu);  // outline
}

// A status that lights a step while the section stays Connecting repaints the whole icon, not only the
// part of it inside the bar's band.
TEST_F(StepHeaderScreenTest, AStepLitLaterIsLitFromTopToBottom) {
  CreateWindow();
  Status(3);  // step 1 only
  Pump();
  Status(19);  // step 2 too, still Connecting
  Pump();
  const win::Rect screen = win::GetWindowRect(window->Handle());
  const int step2 = 148 + 478;
  for (int y : {8, 8 + 14, 8 + 27}) {
    EXPECT_EQ(driver.PixelAt(gfx::Point{screen.x + step2 + 14, screen.y + y}), 0xFF2E9E5Bu) << y;
  }
}

// Below scale 1 one scaled pixel is 0: the device manager's separator is drawn one pixel wide all the
// same.
TEST_F(StepHeaderScreenTest, BelowScaleOneTheManagerSeparatorShows) {
  g_dpiScale = 0.75f;
  CreateWindow();
  Status(23);
  Pump();
  ASSERT_EQ(window->Section(), DeviceManager);
  const win::Rect screen = win::GetWindowRect(window->Handle());
  EXPECT_EQ(driver.PixelAt(gfx::Point{screen.x + 180, screen.y + 300}), 0xFFABABABu);
  EXPECT_EQ(driver.PixelAt(gfx::Point{screen.x + 181, screen.y + 300}), 0xFFFFFFFFu);
}

}  // namespace
}  // namespace tarvel::test
