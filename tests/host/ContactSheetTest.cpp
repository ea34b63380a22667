// The contact sheet shows every screenshot of a run, whatever the scale and however many there are;
// a sheet that cannot be whole fails the run instead of being written with blank cells.
#include <gtest/gtest.h>

#include "HostProcess.h"
#include "gfx/Bitmap.h"

namespace tarvel::test {
namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t kSheetBackground = 0xFFE9EDF2;

// At scale 3 the eleven screenshots of the USB-debugging guides hold more decoded pixels together than
// the process may (gfx/PixelBudget.h): each is shown all the same, the frame's dark title band at the
// top of every cell.
TEST(ContactSheet, EveryScreenshotIsShownAtScaleThree) {
  const fs::path work = TempFolder("sheet-scale-3");
  const ProcessResult r = RunHost({"--scenario", (SourceDir() / "assets/scenarios/usb-guide.json").string(),
                                   "--scale", "3", "--out", (work / "out").string()},
                                  work);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const auto sheet = gfx::Bitmap::FromFile((work / "out/contact-sheet.png").string());
  ASSERT_NE(sheet, nullptr);
  // Three columns of 480-pixel thumbnails with 24-pixel margins, under a 56-pixel title.
  constexpr int kShots = 11, kRows = 4;
  const int rowHeight = (sheet->Height() - 56 - 24) / kRows;
  for (int i = 0; i < kShots; ++i) {
    SCOPED_TRACE("screenshot " + std::to_string(i + 1));
    const int x = 24 + (i % 3) * (480 + 24), y = 56 + (i / 3) * rowHeight;
    EXPECT_NE(sheet->PixelAt(x + 100, y + 4), kSheetBackground);
    EXPECT_NE(sheet->PixelAt(x + 100, y + 4), 0u);
  }
}

// 43 screenshots of a frame 4 000 pixels tall would make a sheet of 15 rows of 2 086-pixel thumbnails,
// past the sheet's bound: the run fails and says so, its screenshots kept as a failed run's.
TEST(ContactSheet, ASheetPastItsBoundFailsTheRun) {
  const fs::path work = TempFolder("sheet-bound");
  std::string steps = R"({"do": "resize", "width": 920, "height": 4000})";
  for (int i = 0; i < 43; ++i) steps += R"(, {"do": "screenshot", "name": "s)" + std::to_string(i) + "\"}";
  WriteText(work / "tall.json", R"({"steps": [)" + steps + "]}");
  const ProcessResult r =
      RunHost({"--scenario", (work / "tall.json").string(), "--out", (work / "out").string()}, work);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(
      r.err.find("the contact sheet of 43 screenshots would be 32420 pixels tall, more than the 32000 a "
                 "sheet may be"),
      std::string::npos)
      << r.err;
  EXPECT_FALSE(fs::exists(work / "out"));
  EXPECT_TRUE(fs::exists(work / "out.failed/43-s42.png"));
  EXPECT_FALSE(fs::exists(work / "out.failed/contact-sheet.png"));
}

}  // namespace
}  // namespace tarvel::test
