// The device page with a phone that waits for USB debugging: its connection window shows the
// USB-debugging guide. Screenshots of the page at scale 1 and 1.5 with the built theme, written into the
// build folder (usb-guide-1x.png, usb-guide-1_5x.png) to be looked at beside the other system's.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "PanelFixture.h"
#include "connect/ConnectSection.h"
#include "connect/ConnectWindow.h"
#include "gfx/Bitmap.h"
#include "support/TestAssets.h"

namespace tarvel::test {
namespace {

struct Scale {
  float value;
  const char* name;
};

class UsbGuideScreenshotTest : public PanelFixture, public testing::WithParamInterface<Scale> {};

TEST_P(UsbGuideScreenshotTest, ThePageShowsThePhoneInTheUsbDebuggingGuide) {
  host.SetDpiScale(GetParam().value);
  ASSERT_TRUE(UseBuiltThemeAt(GetParam().value)) << "the build draws the theme first";
  OpenPanel();
  HostDeviceInfo& phone = Device(u"R58N30ABCDE", u"Galaxy S24");
  Bind(phone);
  ConnectWindow* window = Panel().ConnectionWindowOf(u"R58N30ABCDE");
  ASSERT_NE(window, nullptr);
  host.SwitchConnect(1, [&](CommandRequest& r) {
    r.statusCode = 2;
    r.data = phone.Get();
    r.window = Entry(0).Handle();
    r.wideText = u"Waiting for USB debugging";
  });
  Pump();
  EXPECT_EQ(window->Section(), UsbDebugging);

  const std::string path = Screenshot(std::string("usb-guide-") + GetParam().name);
  const std::unique_ptr<gfx::Bitmap> shot = gfx::Bitmap::FromFile(path);
  ASSERT_NE(shot, nullptr) << path;
  EXPECT_EQ(shot->Width(), kFrameRect.width);
  EXPECT_EQ(shot->Height(), kFrameRect.height);
}

INSTANTIATE_TEST_SUITE_P(Scales, UsbGuideScreenshotTest,
                         testing::Values(Scale{1.0f, "1x"}, Scale{1.5f, "1_5x"}),
                         [](const testing::TestParamInfo<Scale>& scale) {
                           return std::string(scale.param.name);
                         });

}  // namespace
}  // namespace tarvel::test
