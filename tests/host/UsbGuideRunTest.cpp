// The bundled USB-debugging guide scenario, played at scale 1 and 1.5: its screenshots are checked at
// the places the guide's layout gives (title, brand box, switch row, pictures, arrows).

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "HostProcess.h"
#include "gfx/Bitmap.h"
#include "gfx/Surface.h"

namespace tarvel::test {
namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t kWhite = 0xFFFFFFFF;
constexpr std::uint32_t kAccent = 0xFF1C62C0;  // color:common:button:pressed, the selected switch
constexpr std::uint32_t kLine = 0xFF2B7DE9;    // color:title:background, the guide's line

bool IsDark(std::uint32_t argb) {
  const int r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
  return r + g + b < 3 * 140;
}

class UsbGuideRun : public ::testing::TestWithParam<double> {
 protected:
  void SetUp() override {
    work_ = TempFolder("usb-guide-" + std::to_string(static_cast<int>(GetParam() * 10)));
    const ProcessResult r =
        RunHost({"--scenario", (SourceDir() / "assets/scenarios/usb-guide.json").string(), "--scale",
                 std::to_string(GetParam()), "--out", (work_ / "out").string()},
                work_);
    ASSERT_EQ(r.exitCode, 0) << r.err;
  }
  void TearDown() override { fs::remove_all(work_); }

  int S(int length) const { return static_cast<int>(length * GetParam()); }
  // The connection window's origin in the frame: under the title band and the device bar.
  int Top() const { return S(40) + S(60); }

  std::unique_ptr<gfx::Bitmap> Shot(const std::string& name) {
    auto shot = gfx::Bitmap::FromFile((work_ / "out" / (name + ".png")).string());
    EXPECT_NE(shot, nullptr) << name;
    return shot;
  }
  static std::uint32_t At(const gfx::Bitmap& shot, int x, int y) { return shot.Frame(0).PixelAt(x, y); }

  fs::path work_;
};

TEST_P(UsbGuideRun, TitleBrandBoxSwitchRowAndPicturesSitWhereTheLayoutPutsThem) {
  auto shot = Shot("02-samsung-allow");
  ASSERT_NE(shot, nullptr);
  const int width = shot->Width();
  const int contentTop = Top() + S(160);
  const int contentRight = width - S(100);

  // Title at (100, 100): its first dark pixels just right of and below that corner.
  int left = width, top = shot->Height();
  for (int y = Top() + S(90); y < Top() + S(130); ++y) {
    for (int x = S(80); x < S(500); ++x) {
      if (!IsDark(At(*shot, x, y))) continue;
      left = std::min(left, x);
      top = std::min(top, y);
    }
  }
  EXPECT_GE(left, S(100));
  EXPECT_LE(left, S(100) + 3);
  EXPECT_GE(top, Top() + S(100));
  EXPECT_LE(top, Top() + S(100) + S(6));

  // The brand box from (100, content top - 26), 26 high: its frame on the title's column, white left of it.
  const int boxMiddle = contentTop - S(26) + S(13);
  EXPECT_NE(At(*shot, S(100), boxMiddle), kWhite);
  EXPECT_EQ(At(*shot, S(100) - 2, boxMiddle), kWhite);

  // The selected last switch ends at the content's right edge, one pixel above the guide's line.
  EXPECT_EQ(At(*shot, contentRight - 2, contentTop - 5), kAccent);
  EXPECT_EQ(At(*shot, contentRight + 1, contentTop - 5), kWhite);
  EXPECT_EQ(At(*shot, contentRight - S(50), contentTop), kLine);

  // The picture from content top + 60 at the content's left: its frame starts on that row.
  const int pictureTop = contentTop + S(60);
  EXPECT_EQ(At(*shot, S(100) + 20, pictureTop - 1), kWhite);
  EXPECT_NE(At(*shot, S(100), pictureTop + 20), kWhite);
  EXPECT_EQ(At(*shot, S(100) - 1, pictureTop + 20), kWhite);
}

TEST_P(UsbGuideRun, TheAdvanceArrowScrollsTheMoreGuideAndBackReturns) {
  auto narrow = Shot("09-more-narrow");
  auto advanced = Shot("10-more-advanced");
  auto back = Shot("11-more-back");
  ASSERT_TRUE(narrow && advanced && back);
  // The narrower page is 1000 wide at scale 1, and as much larger as the rest at 1.5.
  EXPECT_EQ(narrow->Width(), S(1000));
  const int contentLeft = S(100);
  const int contentRight = narrow->Width() - S(100);
  const int middle = Top() + S(160) + (narrow->Height() - Top() - S(160) - S(70)) / 2;
  // The advance arrow right of the content, the back arrow left of it, each only on its page.
  const auto arrowAt = [&](const gfx::Bitmap& shot, int x) {
    for (int dx = 0; dx < S(30); ++dx) {
      if (At(shot, x + dx, middle) != kWhite) return true;
    }
    return false;
  };
  EXPECT_TRUE(arrowAt(*narrow, contentRight + S(10)));
  EXPECT_FALSE(arrowAt(*narrow, contentLeft - S(10) - S(30)));
  EXPECT_FALSE(arrowAt(*advanced, contentRight + S(10)));
  EXPECT_TRUE(arrowAt(*advanced, contentLeft - S(10) - S(30)));
  // Page 0 and the page after "back" are the same picture; page 1 differs.
  int differences = 0, differencesBack = 0;
  // A band of rows through the pictures: at 1.5 the theme's screenshots are drawn 1.5 times larger.
  for (int y = Top() + S(250); y <= Top() + S(400) && y < narrow->Height(); y += S(25)) {
    for (int x = contentLeft; x < contentRight; x += 3) {
      differences += At(*narrow, x, y) != At(*advanced, x, y);
      differencesBack += At(*narrow, x, y) != At(*back, x, y);
    }
  }
  EXPECT_GT(differences, 20);
  EXPECT_EQ(differencesBack, 0);
}

INSTANTIATE_TEST_SUITE_P(Scales, UsbGuideRun, ::testing::Values(1.0, 1.5),
                         [](const auto& param) { return param.param == 1.0 ? "Scale1" : "Scale1_5"; });

}  // namespace
}  // namespace tarvel::test
