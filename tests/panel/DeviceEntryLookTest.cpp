// The device entries as they look on screen at scale 1.5: margins, images and the colours of the
// selected and the normal look, read from the screen at chosen pixels.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "PanelFixture.h"
#include "win/Screen.h"
#include "win/Window.h"

namespace tarvel::test {
namespace {

// From the settings and the fixture's theme, written out as the colours they are.
constexpr std::uint32_t kBar = 0xFFF3F5F8;       // "color:tarvel:devicelist:background"
constexpr std::uint32_t kSelected = 0xFFFFFFFF;  // "color:tarvel:devicelist:selected:background"
constexpr std::uint32_t kPhone = 0xFF3A7BD5;     // common\connected-phone.png
constexpr std::uint32_t kMark = 0xFFAAAAAA;      // common\device-close-normal.png

int Grey(std::uint32_t argb) { return std::min({(argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF}); }

class DeviceEntryLookTest : public PanelFixture {
 protected:
  struct Entry {
    win::Rect screen;
    int middle;
  };

  Entry Place(std::size_t index) const {
    const win::Rect rect = win::GetWindowRect(PanelFixture::Entry(index).Handle());
    return {rect, rect.y + rect.height / 2};
  }

  std::uint32_t At(int x, int y) const { return win::Screen::Get().PixelAt({x, y}); }

  // The darkest channel over the text, which lies between the phone image and the delete mark.
  int DarkestText(const Entry& e) const {
    int darkest = 255;
    for (int x = e.screen.x + 30 + 30 + 9; x < e.screen.Right() - 30 - 18 - 9; ++x) {
      for (int y = e.screen.y; y < e.screen.Bottom(); ++y) darkest = std::min(darkest, Grey(At(x, y)));
    }
    return darkest;
  }
};

TEST_F(DeviceEntryLookTest, AtOneAndAHalfMarginsAndImagesScaleAndLooksTakeTheirColours) {
  host.SetDpiScale(1.5f);
  OpenPanel();
  Bind(Device(u"serial-1", u"Pixel"));
  Bind(Device(u"serial-2", u"Galaxy"));
  Pump();

  const Entry selected = Place(0);
  const Entry normal = Place(1);
  ASSERT_TRUE(PanelFixture::Entry(0).IsSelected());
  EXPECT_EQ(normal.screen.x, selected.screen.Right() + 6);  // the gap, 4 scaled

  struct Look {
    const char* what;
    Entry entry;
    std::uint32_t background;
  };
  for (const Look& look : {Look{"selected", selected, kSelected}, Look{"normal", normal, kBar}}) {
    SCOPED_TRACE(look.what);
    const int x = look.entry.screen.x;
    const int right = look.entry.screen.Right();
    const int y = look.entry.middle;
    // Horizontal margin 20, scaled to 30, on both sides; the phone image 20 x 20 drawn at 30 x 30 and
    // the 12 x 12 delete mark at 18 x 18.
    EXPECT_EQ(At(x + 29, y), look.background);
    EXPECT_EQ(At(x + 30, y), kPhone);
    EXPECT_EQ(At(x + 59, y), kPhone);
    EXPECT_EQ(At(x + 60, y), look.background);
    EXPECT_EQ(At(right - 31, y), kMark);
    EXPECT_EQ(At(right - 48, y), kMark);
    EXPECT_EQ(At(right - 49, y), look.background);
    EXPECT_EQ(At(right - 30, y), look.background);
  }
  // Text: black on the selected entry, 0x7F7F7F on the others.
  EXPECT_LT(DarkestText(selected), 0x20);
  EXPECT_GE(DarkestText(normal), 0x70);
  EXPECT_LE(DarkestText(normal), 0x8F);
}

}  // namespace
}  // namespace tarvel::test
