// The left column's rectangle reported on every resize. The DPI scale lives once per process, so each
// scale has its own test (and process).

#include <gtest/gtest.h>

#include "ConnectFixture.h"
#include "module/Module.h"

namespace tarvel::test {
namespace {

class ResizeReportTest : public ConnectFixture {
 protected:
  void ExpectReport(int columnWidth) {
    CreateWindow(win::Rect{0, 60, 1000, 600});
    host.ClearSent();
    window->MoveWindow(win::Rect{0, 60, 1100, 700});
    const auto reports = host.SentNamed("LIBTARVEL_COMMAND_CHANGE_SIZE");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].window, window->Handle());
    ASSERT_TRUE(reports[0].rect.has_value());
    EXPECT_EQ(reports[0].rect->left, 1);
    EXPECT_EQ(reports[0].rect->top, 1);
    EXPECT_EQ(reports[0].rect->right, columnWidth);
    EXPECT_EQ(reports[0].rect->bottom, 699);
  }
};

TEST_F(ResizeReportTest, AtScaleOne) { ExpectReport(240); }

TEST_F(ResizeReportTest, AtScaleOneAndAHalf) {
  g_dpiScale = 1.5f;
  ExpectReport(360);
}

}  // namespace
}  // namespace tarvel::test
