/*
 * Drives windows through simulated mouse input and checks which window each press, release or
 * click reaches. The modal test follows one click down a chain: the open button notifies its
 * owner, the owner runs the dialog inside that message, and a step queued beforehand inspects the
 * dialog and clicks its close button to unwind it all. The other tests cover overlapping children
 * and a hidden window.
 */
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "TestWindow.h"
#include "UiDriver.h"

using namespace wintest;
namespace Msg = win::Msg;

namespace {

constexpr int kOpenButton = 6001, kCloseButton = 4009;

// A button that sends its click to the parent when released over it.
class Button : public TestWindow {
 public:
  Button() {
    onMessage = [](TestWindow& w, const win::Message& m, win::Result& r) {
      // The release is not marked as handled: FillOnPaint answers false for anything but Paint, so
      // default processing still follows the notification.
      if (m.id == Msg::LButtonUp) win::NotifyParentCommand(w, win::Code::Clicked);
      return FillOnPaint(w, m, r, gfx::Colour::FromGdi(0x20A020));
    };
  }
};

// A dialog with a close button, run modally by a click on the open button of its owner.
class Dialog : public TestDialog {
 public:
  Button close;
  Dialog() {
    onMessage = [this](TestDialog& self, const win::Message& m, win::Result& r) {
      switch (m.id) {
        case Msg::InitDialog:
          self.MoveWindow(R(300, 200, 200, 150));
          CreateChild(close, self, R(150, 110, 40, 30), kCloseButton);
          return win::Handled(r, 1);
        case Msg::Command:
          if (m.CommandId() == kCloseButton) self.EndDialog(5);
          return win::Handled(r, 0);
        case Msg::Paint: {
          win::PaintScope paint(self);
          paint.Canvas().FillRect(paint.ClientRect(), gfx::Colour::FromGdi(0xFFFFFF));
          return win::Handled(r, 0);
        }
      }
      return false;
    };
  }
};

TEST(UiDriver, ActsInsideAModalLoopItsClickOpened) {
  tarvel::test::UiDriver driver;
  TestWindow owner;
  Button open;
  Dialog dialog;
  // Differs from the 5 of the close button and from the -1 RunModal gives without EndDialog, so a
  // handler that never ran shows.
  int result = -2;
  owner.onMessage = [&](TestWindow& self, const win::Message& m, win::Result& r) {
    if (m.id == Msg::Command && m.CommandId() == kOpenButton) {
      result = dialog.RunModal(self);
      return win::Handled(r, 0);
    }
    return FillOnPaint(self, m, r, gfx::Colour::FromGdi(0x808080));
  };
  CreateTopLevel(owner, R(0, 0, 800, 600));
  CreateChild(open, owner, R(10, 10, 100, 40), kOpenButton);

  bool inspected = false;
  // Queued before the click below, which does not return while the dialog is open; the modal loop
  // itself runs this step.
  driver.WhenIdle([&] {
    const win::WindowHandle top = driver.TopWindow();
    // A failed ASSERT leaves only this lambda, so the test checks inspected afterwards.
    ASSERT_EQ(top, dialog.Handle());
    EXPECT_EQ(driver.PixelAt(top, {10, 10}), 0xFFFFFFFFu);  // painted before the step runs
    driver.Click(open);  // the owner is disabled meanwhile: nothing happens
    if (const char* dir = std::getenv("TARVEL_BUILD_DIR")) {
      EXPECT_TRUE(driver.Screenshot(top, std::string(dir) + "/win-modal-dialog.png"));
    }
    inspected = true;
    driver.Click(driver.FindChild(top, kCloseButton));
  });
  driver.Click(open);  // returns when the dialog has closed

  EXPECT_TRUE(inspected);
  EXPECT_EQ(result, 5);
  EXPECT_FALSE(dialog.IsWindow());
  // Only the outer click counts; the one made while the owner was disabled left no message.
  EXPECT_EQ(open.Count(Msg::LButtonDown), 1);
}

TEST(UiDriver, ClicksTheReachablePartOfACoveredWindowAndPressesSeparately) {
  tarvel::test::UiDriver driver;
  TestWindow top, covered, cover;
  CreateTopLevel(top, R(0, 0, 400, 300));
  CreateChild(covered, top, R(100, 100, 100, 100), 1);
  // Covers 25 to 75 of the parent's 100 pixels each way, so a click at the centre (50, 50) would
  // land here instead.
  CreateChild(cover, covered, R(25, 25, 50, 50), 2);  // over the centre
  driver.Click(covered);
  EXPECT_EQ(covered.Count(Msg::LButtonDown), 1);
  EXPECT_EQ(cover.Count(Msg::LButtonDown), 0);

  driver.Press(cover);
  EXPECT_EQ(cover.Count(Msg::LButtonDown), 1);
  EXPECT_EQ(cover.Count(Msg::LButtonUp), 0);
  // This point lies outside both children, so the release goes to top although the press went to
  // cover.
  driver.ReleaseAt({5, 5});
  EXPECT_EQ(top.Count(Msg::LButtonUp), 1);

  driver.Hover(covered);
  driver.Leave();
  // The window with id 2 is a child of covered, so the search must descend below direct children.
  EXPECT_EQ(driver.FindChild(top, 2), cover.Handle());
  EXPECT_EQ(driver.FindChild(top, 99), nullptr);
}

TEST(UiDriver, AHiddenWindowCannotBeClicked) {
  tarvel::test::UiDriver driver;
  TestWindow top;
  CreateTopLevel(top, R(0, 0, 100, 100));
  top.ShowWindow(false);
  // Passes only if the click reports exactly one nonfatal failure containing this text, which is
  // then not counted against the test.
  EXPECT_NONFATAL_FAILURE(driver.Click(top), "gone or hidden");
}

}  // namespace
