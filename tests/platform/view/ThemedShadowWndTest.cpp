/*
 * Tests a drop shadow window that attaches itself to a popup and mirrors it. The fixture creates a
 * hidden green target with rounded corners over the white host and gives it a 12-pixel shadow. The
 * tests then show, move, reshape, hide and destroy the target, and read the shadow's rectangle,
 * visibility and pixels to see that it kept up.
 */
#include "view/ThemedShadowWnd.h"

#include "ViewFixture.h"
#include "win/Screen.h"

namespace view::test {
namespace {

class ThemedShadowWndTest : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    target.SetBackgroundColour(gfx::Colour::FromGdi(0x00FF00));
    ASSERT_NE(target.Create(host, win::Rect{100, 80, 200, 120}, u"dialog", win::Style::Popup), nullptr);
    win::SetWindowRegion(target, win::Region::RoundRect(win::Rect{0, 0, 200, 120}, 6, 6));
    ASSERT_TRUE(shadow.Create(target));
    shadow.SetShadowSize(12);
  }

  // The shadow darkens a white host, so the red channel serves as brightness: lower means more
  // shadow.
  static int Red(std::uint32_t argb) { return static_cast<int>((argb >> 16) & 0xFF); }

  win::Window target;
  ThemedShadowWnd shadow;
};

TEST_F(ThemedShadowWndTest, LiesBehindItsTargetAndFadesOutOverTheShadowSize) {
  driver.PumpUntilIdle();
  EXPECT_FALSE(shadow.IsWindowVisible());  // the target is hidden

  target.ShowWindow(true);
  driver.PumpUntilIdle();
  ASSERT_TRUE(shadow.IsWindowVisible());
  // The target grown by 12 on each side: 100 - 12 = 88, 80 - 12 = 68, 200 + 24 = 224 and 120 + 24
  // = 144.
  EXPECT_EQ(shadow.GetWindowRect(), (win::Rect{88, 68, 224, 144}));
  EXPECT_EQ(driver.PixelAt(gfx::Point{200, 140}), 0xFF00FF00u);  // the target stays on top
  // The target ends at y = 200 and the shadow at 212, so 201 and 208 sample its dark and faint
  // parts, and 216 lies past it.
  const int nearEdge = Red(driver.PixelAt(gfx::Point{200, 201}));
  const int further = Red(driver.PixelAt(gfx::Point{200, 208}));
  EXPECT_LT(nearEdge, further);
  EXPECT_LT(further, 0xFF);
  EXPECT_EQ(driver.PixelAt(gfx::Point{200, 216}), 0xFFFFFFFFu);  // beyond the shadow: the host
  EXPECT_EQ(win::Screen::Get().WindowFromPoint(gfx::Point{200, 205}),
            host.Handle());  // the mouse passes through
}

// Told by the window system, the shadow follows at once: no loop turn passes between the checks.
TEST_F(ThemedShadowWndTest, FollowsItsTargetAsItChangesAndGoesWithIt) {
  target.ShowWindow(true);
  EXPECT_TRUE(shadow.IsWindowVisible());
  target.MoveWindow(win::Rect{20, 30, 150, 100});
  EXPECT_EQ(shadow.GetWindowRect(), (win::Rect{8, 18, 174, 124}));
  driver.PumpUntilIdle();
  // One pixel left of the target's edge at x = 20 and just below its top, where rounding the
  // corner changes the shadow.
  const std::uint32_t roundCorner = driver.PixelAt(gfx::Point{19, 32});
  win::SetWindowRegion(target, std::nullopt);
  driver.PumpUntilIdle();
  EXPECT_NE(driver.PixelAt(gfx::Point{19, 32}), roundCorner) << "the shadow took the square corners";

  target.ShowWindow(false);
  EXPECT_FALSE(shadow.IsWindowVisible());
  target.DestroyWindow();
  EXPECT_FALSE(shadow.IsWindow());
}

TEST_F(ThemedShadowWndTest, OnlyTopLevelWindowsHaveAShadow) {
  win::Window child;
  child.Create(host, win::Rect{0, 0, 10, 10});
  ThemedShadowWnd other;
  EXPECT_FALSE(other.Create(child));
  EXPECT_FALSE(other.Create(nullptr));
}

}  // namespace
}  // namespace view::test
