/*
 * Provides the common ground of the view tests: a driver for input, time and pixels, and a visible
 * white host window in which controls are created. Controls report to the host through messages,
 * which it stores as records for the tests to compare. It also answers colour requests when a test
 * has set a background.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "../../support/UiDriver.h"
#include "gfx/Bitmap.h"
#include "gfx/Canvas.h"
#include "win/Window.h"

namespace view::test {

// A top-level window that hosts the controls under test and records what they tell it.
class HostWindow : public win::Window {
 public:
  struct CommandRecord {
    int id;
    int code;
    win::WindowHandle sender;
  };
  struct LinkRecord {
    int id;
    int code;
    int linkIndex;
    std::u16string url;
    std::u16string linkId;
  };

  std::vector<CommandRecord> commands;
  std::vector<LinkRecord> links;
  std::optional<gfx::Colour> ctlBackground;  // answered to colour requests as a solid brush

 protected:
  bool ProcessMessage(const win::Message& m, win::Result& result) override {
    switch (m.id) {
      case win::Msg::Command:
        commands.push_back({m.CommandId(), m.CommandCode(), m.Sender()});
        return win::Handled(result, 0);
      case win::Msg::Notify:
        // Link() may give null, so it is checked before the code is read. Other notifications are
        // answered as handled but leave no record.
        if (const win::LinkNotify* link = m.Link();
            link != nullptr && link->header.code == win::Notification::Click) {
          links.push_back({link->header.id, link->header.code, link->linkIndex, link->url, link->id});
        }
        return win::Handled(result, 0);
      case win::Msg::CtlColorStatic:
      case win::Msg::CtlColorEdit:
        // With no colour set the request counts as unhandled, and the default colours apply.
        if (!ctlBackground) return false;
        m.Colours()->background = *ctlBackground;
        // The result carries only a raw pointer, so the member keeps the brush alive after the
        // return, until the next request replaces it.
        brush_ = std::make_unique<win::Brush>(*ctlBackground);
        return win::Handled(result, brush_.get());
    }
    return false;
  }

 private:
  std::unique_ptr<win::Brush> brush_;
};

// Odd sizes round down: a width of 5 at x = 10 gives 12.
inline gfx::Point Centre(const win::Rect& r) { return gfx::Point{r.x + r.width / 2, r.y + r.height / 2}; }

// Where test pictures go: the build folder when the test runs under CTest.
inline std::string OutputPath(const std::string& name) {
  const char* dir = std::getenv("TARVEL_BUILD_DIR");
  // Without the variable the bare name is used, which puts the picture in the current directory.
  return (dir != nullptr ? std::string(dir) + "/" : std::string()) + name;
}

class ViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host.SetBackgroundColour(gfx::Colour::FromGdi(0xFFFFFF));
    ASSERT_NE(
        host.Create(nullptr, win::Rect{0, 0, 400, 300}, u"host", win::Style::Popup | win::Style::Visible),
        nullptr);
    driver.PumpUntilIdle();
  }

  // A solid bitmap with a one-pixel darker frame.
  static std::unique_ptr<gfx::Bitmap> MakeImage(int width, int height, gfx::Colour colour) {
    auto bitmap = std::make_unique<gfx::Bitmap>(gfx::Size{width, height});
    gfx::Canvas canvas(bitmap->Frame(0));
    canvas.FillRect(gfx::Rect{0, 0, width, height}, colour);
    return bitmap;
  }

  // Declared before the host, so the driver is set up first and destroyed last.
  tarvel::test::UiDriver driver;
  HostWindow host;
};

}  // namespace view::test
