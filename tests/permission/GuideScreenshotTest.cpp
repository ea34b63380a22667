// Both guides in their dialogs with the generated theme, at scale 1 and 1.5: written into the build
// folder (screens/) to be looked at, and checked at the pixels the layout names.

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "GuideFixture.h"
#include "gfx/Surface.h"
#include "module/Module.h"
#include "support/TestAssets.h"
#include "support/TestPaths.h"
#include "win/Screen.h"

namespace tarvel::test {
namespace {

constexpr std::uint32_t kWhitePixel = 0xFFFFFFFF;
constexpr std::uint32_t kPanelPixel = 0xFFF0F3FA;
constexpr std::uint32_t kButtonPixel = 0xFF2B7DE9;  // color:common:button:normal

bool IsDark(std::uint32_t argb) {
  const int r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
  return r + g + b < 3 * 0x80;
}

struct ShotCase {
  GuideKind kind;
  float scale;
  const char* name;
};

void PrintTo(const ShotCase& c, std::ostream* os) { *os << c.name; }

class GuideScreenshotTest : public GuideFixture, public ::testing::WithParamInterface<ShotCase> {
 protected:
  // The guide as composed on the screen, taken once; pixels in its client coordinates.
  void Capture(const GuideWindow& w) { shot_ = win::Screen::Get().CaptureWindow(w.Handle()); }
  std::uint32_t Pixel(int x, int y) const { return shot_->PixelAt(x, y); }
  // Whether any pixel of the rectangle is dark, as text is.
  bool HasDarkPixel(const gfx::Rect& r) const {
    for (int y = r.y; y < r.Bottom(); ++y) {
      for (int x = r.x; x < r.Right(); ++x) {
        if (IsDark(Pixel(x, y))) return true;
      }
    }
    return false;
  }
  bool AllWhite(const gfx::Rect& r) const {
    for (int y = r.y; y < r.Bottom(); ++y) {
      for (int x = r.x; x < r.Right(); ++x) {
        if (Pixel(x, y) != kWhitePixel) {
          ADD_FAILURE() << "not white at (" << x << ", " << y << "): " << std::hex << Pixel(x, y);
          return false;
        }
      }
    }
    return true;
  }

 private:
  std::unique_ptr<gfx::Surface> shot_;
};

TEST_P(GuideScreenshotTest, TheGuideLooksAsItsLayoutSays) {
  const ShotCase& c = GetParam();
  if (!UseBuiltTheme()) GTEST_SKIP() << "the build has not drawn the theme";
  // The close button's images, which the host keeps in its table.
  std::vector<std::unique_ptr<gfx::Bitmap>> closeImages;
  for (const char* path : {"common\\close-normal.png", "common\\close-pressed.png"}) {
    closeImages.push_back(LoadBuiltThemeImage(path));
    host.Images()[path] = closeImages.back().get();
  }
  if (c.scale != 1.0f) {
    // A page of the same proportions, larger: screen and frame scaled too.
    const gfx::Size page{static_cast<int>(1280 * c.scale), static_cast<int>(800 * c.scale)};
    win::Screen::Get().SetSize(page);
    frame.MoveWindow(gfx::Rect::FromSize(page), false);
    UseScale(c.scale);
  }
  guides.push_back(MakeGuide(c.kind));
  HostedGuide& guide = guides.back();
  guide.dialog->Show(frame.Handle());
  Pump();
  const std::filesystem::path folder = BuildDir() / "screens";
  std::filesystem::create_directories(folder);
  EXPECT_TRUE(
      driver.Screenshot(guide.dialog->Dialog().Handle(), (folder / (std::string(c.name) + ".png")).string()));

  const GuideWindow& w = *guide.window;
  Capture(w);
  const int m = Scaled(30);
  const gfx::Rect panel = w.PanelRect();
  const int u = panel.height / 4;
  const gfx::Rect description = w.DescriptionRect().ToRect();

  // The margins are white; the description is dark text on white, with white between it and the panel.
  EXPECT_TRUE(AllWhite(gfx::Rect{0, 0, w.GetClientRect().width - 1, m - 1}));
  EXPECT_TRUE(AllWhite(gfx::Rect{0, 0, m - 1, w.GetClientRect().height - Scaled(60)}));
  EXPECT_TRUE(HasDarkPixel(description));
  EXPECT_TRUE(AllWhite(gfx::Rect::FromLTRB(m, description.Bottom() + 2, panel.Right(), panel.y - 1)));

  // The panel: its colour inside the rounded corners, white just outside it and in the cut corner.
  EXPECT_EQ(Pixel(panel.x + 1, panel.y + panel.height / 2), kPanelPixel);
  EXPECT_EQ(Pixel(panel.Right() - 2, panel.y + Scaled(8)), kPanelPixel);
  EXPECT_EQ(Pixel(panel.x - 1, panel.y + panel.height / 2), kWhitePixel);
  EXPECT_EQ(Pixel(panel.x, panel.y), kWhitePixel);
  EXPECT_EQ(Pixel(panel.x + panel.width / 2, panel.Bottom()), kWhitePixel);

  for (const GuideStep& step : w.Steps()) {
    const gfx::Rect picture = step.pictureRect.Offset(panel.Origin());
    ASSERT_FALSE(picture.IsEmpty());
    // Pictures of the theme's size times the scale, in the band of 3u below the caption band.
    EXPECT_EQ(picture.GetSize(),
              (gfx::Size{static_cast<int>(160 * c.scale), static_cast<int>(270 * c.scale)}));
    EXPECT_GE(picture.y, panel.y + u);
    EXPECT_LE(picture.Bottom(), panel.y + 4 * u);
    // The phone drawn in it, the panel around it.
    EXPECT_NE(Pixel(picture.x + picture.width / 2, picture.y + picture.height / 2), kPanelPixel);
    EXPECT_EQ(Pixel(picture.x - 2, picture.y + picture.height / 2), kPanelPixel);
    // The caption: dark text in the band from q to u, nothing of it under the band.
    const gfx::Rect caption = step.textRect.ToRect(panel.Origin());
    EXPECT_EQ(caption.y, panel.y + Scaled(10));
    EXPECT_TRUE(HasDarkPixel(caption));
    EXPECT_FALSE(HasDarkPixel(gfx::Rect{caption.x, panel.y + u, caption.width, picture.y - (panel.y + u)}));
  }

  // "ok" in the button colour, its bottom-right corner (44, 20) scaled from the edges.
  const gfx::Rect ok = win::GetWindowRelativeRect(w.OkButton().Handle());
  EXPECT_EQ(ok.Right(), w.GetClientRect().width - Scaled(44));
  EXPECT_EQ(ok.Bottom(), w.GetClientRect().height - Scaled(20));
  EXPECT_EQ(Pixel(ok.x + Scaled(6), ok.y + ok.height / 2), kButtonPixel);
  EXPECT_EQ(Pixel(ok.Right() + 2, ok.y + ok.height / 2), kWhitePixel);
}

INSTANTIATE_TEST_SUITE_P(BothGuidesAtTwoScales, GuideScreenshotTest,
                         ::testing::Values(ShotCase{GuideKind::Permission, 1.0f, "guide-permission-1x"},
                                           ShotCase{GuideKind::Permission, 1.5f, "guide-permission-1.5x"},
                                           ShotCase{GuideKind::Mtp, 1.0f, "guide-mtp-1x"},
                                           ShotCase{GuideKind::Mtp, 1.5f, "guide-mtp-1.5x"}),
                         [](const ::testing::TestParamInfo<ShotCase>& param) {
                           std::string name = param.param.name;
                           for (char& ch : name) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                           return name;
                         });

}  // namespace
}  // namespace tarvel::test
