#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>

#include "module/Commands.h"
#include "module/Module.h"
#include "support/FakeHost.h"
#include "win/RunLoop.h"
#include "win/Window.h"

namespace tarvel {
namespace {

using test::FakeHost;

class DispatchTest : public testing::Test {
 protected:
  void SetUp() override {
    host_.Register();
    host_.ClearSent();
  }

  FakeHost host_;
};

// Before the first show every command but SHOW_WINDOW is dropped: nothing is sent back and no panel
// appears.
TEST_F(DispatchTest, CommandsBeforeThePanelAreDropped) {
  host_.ChangeSize(800, 600);
  host_.Deliver(command::kWifiConnected);
  host_.Deliver(command::kConnectViaWifi);
  test::HostDeviceInfo info;
  info.SetDeviceId(u"serial-0001").SetFirstName(u"Pixel");
  host_.UpdateDeviceInfo(2, info, nullptr);
  host_.SwitchConnect(1, [](CommandRequest& r) { r.statusCode = 19; });
  for (const char* name : {command::kRequestAppPermissionAccess, command::kDoCheckTypePermissionForLoad,
                           command::kUpdateAppPermissionAccessStatus}) {
    CommandRequest request = FakeHost::NewRequest(name);
    request.text = R"({"method":"check","result":[]})";
    host_.Deliver(request);
  }
  EXPECT_TRUE(host_.Sent().empty());
  EXPECT_EQ(g_devicePanel, nullptr);
}

// The Wi-Fi code record is the receiver's to release: one dropped before the panel exists is released
// all the same (a leak here fails the test under LeakSanitizer).
TEST_F(DispatchTest, ADroppedWifiCodeRecordIsReleased) {
  host_.PressWifiButton(u"192.168.100.200:51234 and a long tail that needs the heap", 7);
  host_.PressWifiButton(u"short", 8);
  EXPECT_TRUE(host_.Sent().empty());
}

TEST_F(DispatchTest, NamesMatchExactly) {
  const std::string exact = command::kShowWindow;
  std::string lower = exact;
  lower.back() = 'w';
  for (const std::string& name : {lower, exact + "X", exact + " ", exact.substr(0, exact.size() - 1),
                                  std::string("libtarvel_command_show_window"), std::string()}) {
    CommandRequest request = FakeHost::NewRequest(name.c_str());
    host_.Deliver(request);
    EXPECT_TRUE(host_.Sent().empty()) << '"' << name << '"';
  }
  CommandRequest nameless = FakeHost::NewRequest(nullptr);
  host_.Deliver(nameless);
  OnHostCommand(nullptr);
  EXPECT_TRUE(host_.Sent().empty());

  // The exact name is served: the first show asks for the DPI scale.
  host_.ShowWindow(5);
  ASSERT_FALSE(host_.Sent().empty());
  EXPECT_EQ(host_.Sent().front().name, command::kGetDpiScalePercent);
}

TEST_F(DispatchTest, ADpiAnswerOfOneAndAHalfScalesLengths) {
  EXPECT_EQ(Scaled(7), 7);
  host_.SetDpiScale(1.5f);
  host_.ShowWindow(5);
  EXPECT_FLOAT_EQ(g_dpiScale, 1.5f);
  EXPECT_EQ(Scaled(7), 10);  // 10.5 truncated
  EXPECT_EQ(Scaled(100), 150);
  EXPECT_EQ(Scaled(-3), -4);  // toward zero
  const test::SentCommand& query = host_.Sent().front();
  EXPECT_EQ(query.name, command::kGetDpiScalePercent);
  EXPECT_TRUE(query.reservedZero);
  EXPECT_EQ(query.pointer, nullptr);
}

TEST_F(DispatchTest, ANullDpiAnswerKeepsTheScale) {
  host_.SetDpiScale(std::nullopt);
  host_.ShowWindow(5);
  EXPECT_FLOAT_EQ(g_dpiScale, 1.0f);
  EXPECT_EQ(Scaled(7), 7);
}

// An answer that is no usable factor keeps 1.0: windows keep their size and lengths stay ints. (A show
// without a parent window makes no panel, so every show here asks again.)
TEST_F(DispatchTest, AnUnusableDpiAnswerKeepsOne) {
  for (float bad : {0.0f, -1.5f, std::numeric_limits<float>::quiet_NaN(),
                    std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(), 1e30f}) {
    host_.SetDpiScale(bad);
    host_.ShowWindow(5);
    EXPECT_FLOAT_EQ(g_dpiScale, 1.0f) << bad;
    EXPECT_EQ(Scaled(60), 60) << bad;
  }
  host_.SetDpiScale(1.25f);
  host_.ShowWindow(5);
  EXPECT_FLOAT_EQ(g_dpiScale, 1.25f);
}

// The lengths kept per process are scaled once, so one scale holds for the process: a panel made
// after the host's teardown asks again, as every new panel does, and keeps the first panel's scale.
TEST_F(DispatchTest, APanelAfterATeardownKeepsTheFirstPanelsScale) {
  win::RunLoop::Get().UseVirtualClock();
  const auto makePanel = [&](win::Window& frame, float answer) {
    frame.Create(nullptr, win::Rect{0, 0, 1000, 700}, u"", win::Style::Popup | win::Style::Visible);
    host_.SetDpiScale(answer);
    host_.ClearSent();
    EXPECT_NE(host_.ShowWindow(5, frame.Handle(), HostRect{0, 0, 1000, 700}), nullptr);
    EXPECT_EQ(host_.CountSent(command::kGetDpiScalePercent), 1u);
  };
  win::Window first;
  makePanel(first, 1.5f);
  EXPECT_EQ(Scaled(100), 150);
  first.DestroyWindow();  // the host's teardown ends the panel
  win::RunLoop::Get().RunUntilIdle();
  ASSERT_EQ(g_devicePanel.load(), nullptr);

  win::Window second;
  makePanel(second, 2.0f);
  EXPECT_FLOAT_EQ(g_dpiScale, 1.5f);
  EXPECT_EQ(Scaled(100), 150);
  second.DestroyWindow();
  win::RunLoop::Get().RunUntilIdle();
}

TEST_F(DispatchTest, AFailingHandlerDropsItsCommand) {
  host_.SetDpiScale(2.0f);
  host_.OnSend(command::kGetDpiScalePercent, [](CommandRequest& r) {
    delete static_cast<float*>(r.pointer);
    r.pointer = nullptr;
    throw std::runtime_error("the host's bus failed");
  });
  EXPECT_NO_THROW(host_.ShowWindow(5));
  EXPECT_FLOAT_EQ(g_dpiScale, 1.0f);
  // The module still serves the next command.
  host_.OnSend(command::kGetDpiScalePercent, nullptr);
  host_.ShowWindow(5);
  EXPECT_FLOAT_EQ(g_dpiScale, 2.0f);
}

}  // namespace
}  // namespace tarvel
