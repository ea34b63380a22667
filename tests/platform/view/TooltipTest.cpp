/*
 * Tests when a tooltip appears, where it lies and what takes it away. The tool window relays its
 * mouse messages to the tooltip, and the driver moves the mouse and advances the clock, so the
 * delays are exact. The tool must exist before the tooltip is created and the text added, and its
 * pointer is set last.
 */
#include "view/Tooltip.h"

#include "ViewFixture.h"
#include "win/Screen.h"

namespace view::test {
namespace {

// A tool that relays its mouse messages to its tooltip, as the module's tool button does.
class ToolWindow : public win::Window {
 public:
  Tooltip* tooltip = nullptr;

 protected:
  bool ProcessMessage(const win::Message& m, win::Result&) override {
    // The range takes in button messages as well as moves, because a press has to reach the
    // tooltip to hide the tip.
    if (tooltip != nullptr && m.id >= win::Msg::MouseMove && m.id <= win::Msg::LButtonDblClk)
      tooltip->RelayEvent(m);
    // The messages are only passed along, so the tool still gets its usual handling.
    return false;
  }
};

class TooltipTest : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    tool.SetBackgroundColour(gfx::Colour::FromGdi(0xEEEEEE));
    tool.Create(host, win::Rect{50, 50, 120, 60}, {}, win::Style::Child | win::Style::Visible, 0, 5010);
    ASSERT_NE(tooltip.CreateTooltip(tool), nullptr);
    ASSERT_TRUE(tooltip.AddTool(tool, u"Back up your phone's data to the computer"));
    tool.tooltip = &tooltip;
  }

  ToolWindow tool;
  Tooltip tooltip;
};

TEST_F(TooltipTest, ShowsTheToolsTextAfterTheMouseRestsAndHidesWhenItLeaves) {
  EXPECT_EQ(tooltip.GetToolText(tool), u"Back up your phone's data to the computer");
  driver.MoveTo(tool);
  driver.Advance(Tooltip::kInitialDelayMs - 100);
  EXPECT_FALSE(tooltip.IsTipShown());
  driver.Advance(100);
  ASSERT_TRUE(tooltip.IsTipShown());
  EXPECT_EQ(tooltip.ShownTool(), tool.Handle());
  EXPECT_EQ(tooltip.ShownText(), u"Back up your phone's data to the computer");
  // Below the cursor, and never hit by the mouse.
  EXPECT_GT(win::GetWindowRect(tooltip).y, win::GetCursorPos().y);
  // The window found under the cursor is still the tool, so the tip cannot take the mouse from it
  // and make itself vanish.
  EXPECT_EQ(win::Screen::Get().WindowFromPoint(win::GetCursorPos()), tool.Handle());

  driver.MoveTo(gfx::Point{300, 250});
  driver.Advance(200);
  EXPECT_FALSE(tooltip.IsTipShown());
  EXPECT_EQ(tooltip.ShownText(), u"");
}

TEST_F(TooltipTest, APressHidesTheTipAndMovingRestartsTheWait) {
  driver.MoveTo(tool);
  driver.Advance(400);
  driver.MoveTo(win::ClientToScreen(tool, gfx::Point{10, 10}));
  driver.Advance(400);
  // 800 ms have passed in all but only 400 since the last move, which is what counts; the next 100
  // complete the wait.
  EXPECT_FALSE(tooltip.IsTipShown());
  driver.Advance(100);
  EXPECT_TRUE(tooltip.IsTipShown());
  driver.Press(tool);
  EXPECT_FALSE(tooltip.IsTipShown());
}

TEST_F(TooltipTest, UpdatedTextAndRemovedTools) {
  tooltip.UpdateTipText(tool, u"Restore");
  EXPECT_EQ(tooltip.GetToolText(tool), u"Restore");
  tooltip.DelTool(tool);
  EXPECT_EQ(tooltip.GetToolText(tool), u"");
  // Hovers well past the delay, so a tip that still came would have had time to show.
  driver.Hover(tool, 1000);
  EXPECT_FALSE(tooltip.IsTipShown());
}

}  // namespace
}  // namespace view::test
