#pragma once

// What the module's window tests share: the headless screen on the virtual clock (the UI driver), a
// FakeHost that registered the module, and a white top-level window standing in for the host's frame.

#include <gtest/gtest.h>

#include "support/FakeHost.h"
#include "support/UiDriver.h"
#include "win/Window.h"

namespace tarvel::test {

// A top-level window that paints its client area white.
class WhiteFrame : public win::Window {
 protected:
  bool ProcessMessage(const win::Message& m, win::Result& result) override;
};

class HostFixture : public ::testing::Test {
 protected:
  explicit HostFixture(const win::Rect& frameRect) : frameRect_(frameRect) {}

  // Creates the frame (visible, clipping its children), then registers the module with the host.
  void SetUp() override;
  void TearDown() override;

  // Runs the loop until idle (paints, posted messages).
  void Pump() { driver.PumpUntilIdle(); }
  const win::Rect& FrameRect() const { return frameRect_; }

  UiDriver driver;  // first: the headless screen and the virtual clock
  FakeHost host;
  WhiteFrame frame;

 private:
  win::Rect frameRect_;
};

}  // namespace tarvel::test
