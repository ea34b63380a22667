// How long a pressed button stays blocked, as the user and the host see it: disabled one millisecond
// before the period ends, enabled when it ends. The periods are written out here, not taken from the
// window's constants.

#include <gtest/gtest.h>

#include "ConnectFixture.h"
#include "win/Window.h"

namespace tarvel::test {
namespace {

class BlockPeriodsTest : public ConnectFixture {};

TEST_F(BlockPeriodsTest, PressedButtonsComeBackWhenTheirPeriodEnds) {
  struct Case {
    const char* what;
    std::int32_t status;
    int buttonId;
    int periodMs;
  };
  const Case kCases[] = {
      {"main button \"Retry\"", 10, 5000, 10000},
      {"main button \"Show Again\"", 18, 5000, 10000},
      {"Copy button", 14, 5008, 5000},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    CreateWindow();
    Status(c.status, [&c](CommandRequest& r) {
      if (c.status == 14) r.pointer = FakeHost::HostText(u"Model X");  // the text the Copy button copies
    });
    const win::WindowHandle button = Child(c.buttonId);
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(win::IsWindowEnabled(button));
    Click(button);
    EXPECT_FALSE(win::IsWindowEnabled(button));
    Advance(c.periodMs - 1);
    EXPECT_FALSE(win::IsWindowEnabled(button)) << "at " << c.periodMs - 1 << " ms";
    Advance(1);
    EXPECT_TRUE(win::IsWindowEnabled(button)) << "at " << c.periodMs << " ms";
    window.reset();
  }
}

}  // namespace
}  // namespace tarvel::test
