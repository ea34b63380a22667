#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "../ImageFixtures.h"
#include "../Ink.h"
#include "gfx/Bitmap.h"
#include "gfx/Canvas.h"
#include "gfx/Text.h"
#include "gfx/gdiplus/HostInterop.h"

// A host on Windows answers font keys with an HFONT or a GDI+ font and keeps GDI+ bitmaps in its image
// table; the module passes them on as gfx::Font* and gfx::Bitmap*.

namespace {

using gfx::Colour;
using gfx::Rect;
namespace gdiplus = gfx::gdiplus;

constexpr std::uint32_t kWhite = 0xFFFFFFFF;
constexpr char16_t kText[] = u"Connect via Wi-Fi";

// What a host's font answers, measured and drawn, beside our own font of the same description.
void ExpectActsAs(const gfx::Font& host, const gfx::Font& ours) {
  EXPECT_EQ(host.Family(), ours.Family());
  EXPECT_EQ(host.PixelSize(), ours.PixelSize());
  EXPECT_EQ(host.IsBold(), ours.IsBold());
  EXPECT_TRUE(host == ours);

  const gfx::SizeF measured = gfx::MeasureText(kText, host);
  const gfx::SizeF expected = gfx::MeasureText(kText, ours);
  EXPECT_NEAR(measured.width, expected.width, 1.0);
  EXPECT_NEAR(measured.height, expected.height, 1.0);
  EXPECT_EQ(gfx::CountLines(kText, host, 60), gfx::CountLines(kText, ours, 60));

  auto ink = [](const gfx::Font& font) {
    gfx::Surface surface(300, 60);
    surface.Clear(Colour::FromGdi(0xFFFFFF));
    gfx::Canvas(surface).DrawText(kText, font, Colour::FromGdi(0), Rect{10, 10, 280, 40},
                                  gfx::TextFormat::SingleLine());
    return fixtures::InkBounds(surface, kWhite);
  };
  const Rect hostInk = ink(host);
  const Rect ourInk = ink(ours);
  EXPECT_FALSE(hostInk.IsEmpty());
  EXPECT_NEAR(hostInk.x, ourInk.x, 1);
  EXPECT_NEAR(hostInk.width, ourInk.width, 2);
  EXPECT_NEAR(hostInk.height, ourInk.height, 2);

  // A copy is a font of our own that draws as the host's does.
  const gfx::Font copy = host;
  EXPECT_TRUE(copy == ours);
  EXPECT_NEAR(gfx::MeasureText(kText, copy).width, measured.width, 0.01);
  EXPECT_TRUE(host.WithPixelSize(30) == ours.WithPixelSize(30));
}

// The module's own sizes, bold and not: a negative LOGFONT height is the em in pixels.
TEST(HostFonts, AnHfontActsAsTheFontItDescribes) {
  const struct {
    int pixels;
    gfx::FontWeight weight;
  } cases[] = {{17, gfx::FontWeight::Bold}, {16, gfx::FontWeight::Normal}, {24, gfx::FontWeight::Normal},
               {15, gfx::FontWeight::Bold}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pixels);
    HFONT handle = gdiplus::CreateHostGdiFont("Liberation Sans", c.pixels, c.weight);
    ASSERT_NE(handle, nullptr);
    ExpectActsAs(*gdiplus::AsFont(handle), gfx::Font(c.pixels, c.weight));
    DeleteObject(handle);
  }
}

// A positive LOGFONT height is the cell (ascent and descent): Liberation Sans's cell is 2288 of its
// 2048 units, so a cell of 18 pixels is a 16-pixel em.
TEST(HostFonts, APositiveHfontHeightIsTheCell) {
  LOGFONTW logfont{};
  logfont.lfHeight = 18;
  logfont.lfWeight = FW_NORMAL;
  std::wcsncpy(logfont.lfFaceName, L"Liberation Sans", LF_FACESIZE - 1);
  HFONT handle = CreateFontIndirectW(&logfont);
  ASSERT_NE(handle, nullptr);
  ExpectActsAs(*gdiplus::AsFont(handle), gfx::Font(16, gfx::FontWeight::Normal));
  DeleteObject(handle);
}

TEST(HostFonts, AGdiplusFontActsAsTheFontItIs) {
  const auto font = gdiplus::CreateHostGdiplusFont("Liberation Sans", 15, gfx::FontWeight::Normal);
  ExpectActsAs(*gdiplus::AsFont(font.get()), gfx::Font(15, gfx::FontWeight::Normal));
}

TEST(HostFonts, AnHfontThatComesToDescribeAnotherFontIsConvertedAgain) {
  // A host deleting a font may get the same handle value for its next one.
  HFONT first = gdiplus::CreateHostGdiFont("Liberation Sans", 14, gfx::FontWeight::Normal);
  EXPECT_EQ(gdiplus::AsFont(first)->PixelSize(), 14);
  DeleteObject(first);
  HFONT second = gdiplus::CreateHostGdiFont("Liberation Sans", 22, gfx::FontWeight::Bold);
  const gfx::Font& font = *gdiplus::AsFont(second);
  EXPECT_EQ(font.PixelSize(), 22);
  EXPECT_TRUE(font.IsBold());
  DeleteObject(second);
}

TEST(HostBitmaps, AGdiplusBitmapAnswersItsSizeAndPixelsAndDraws) {
  const auto host = gdiplus::CreateHostBitmap(gfx::Size{6, 3}, Colour::FromRgb(0, 0x80, 0xFF));
  gfx::Bitmap& bitmap = *gdiplus::AsBitmap(host.get());
  EXPECT_EQ(bitmap.GetSize(), (gfx::Size{6, 3}));
  EXPECT_EQ(bitmap.FrameCount(), 1);
  EXPECT_FALSE(bitmap.IsAnimated());
  EXPECT_EQ(bitmap.PixelAt(5, 2), 0xFF0080FFu);
  EXPECT_EQ(bitmap.PixelAt(6, 0), 0u);
  EXPECT_EQ(bitmap.Frame(0).PixelAt(0, 0), 0xFF0080FFu);

  gfx::Surface surface(30, 20);
  surface.Clear(Colour::FromGdi(0xFFFFFF));
  gfx::Canvas(surface).DrawImage(bitmap, gfx::Point{4, 5});
  EXPECT_EQ(fixtures::InkBounds(surface, kWhite), (Rect{4, 5, 6, 3}));
  EXPECT_EQ(surface.PixelAt(9, 7), 0xFF0080FFu);
}

TEST(HostBitmaps, AGifTheHostLoadedPlaysWithItsDelays) {
  const std::vector<fixtures::GifFrame> frames = {
      {0, 0, 2, 2, std::vector<std::uint8_t>(4, 0), fixtures::kDisposeDoNot, 4},
      {0, 0, 2, 2, std::vector<std::uint8_t>(4, 1), fixtures::kDisposeDoNot, 0},
      {0, 0, 2, 2, std::vector<std::uint8_t>(4, 2), fixtures::kDisposeDoNot, 25},
  };
  const fixtures::Bytes gif = fixtures::AnimatedGif(2, 2, {{0xFF, 0, 0}, {0, 0xFF, 0}, {0, 0, 0xFF}}, frames);
  const auto host = gdiplus::HostImage::Decode(gif.data(), gif.size());
  ASSERT_NE(host, nullptr);
  gfx::Bitmap& bitmap = *gdiplus::AsBitmap(host->Get());
  ASSERT_EQ(bitmap.FrameCount(), 3);
  EXPECT_EQ(bitmap.FrameDelays(), (std::vector<int>{40, 100, 250}));
  EXPECT_EQ(bitmap.FrameDelayMs(2), 250);
  EXPECT_EQ(bitmap.FrameDelayMs(3), 0);
  ASSERT_TRUE(bitmap.SelectFrame(2));
  EXPECT_EQ(bitmap.CurrentFrame(), 2);
  EXPECT_EQ(bitmap.PixelAt(1, 1), 0xFF0000FFu);
  EXPECT_FALSE(bitmap.SelectFrame(3));
  EXPECT_EQ(bitmap.CurrentFrame(), 2);
}

TEST(HostBitmaps, OurBitmapIsAGdiplusBitmapToTheHost) {
  gfx::Bitmap ours(gfx::Size{4, 2}, 2, 80);
  gfx::Canvas(ours.Frame(0)).FillRect({0, 0, 4, 2}, Colour::FromRgb(0xFF, 0, 0));
  gfx::Canvas(ours.Frame(1)).FillRect({0, 0, 4, 2}, Colour::FromRgb(0, 0, 0xFF));
  Gdiplus::Bitmap* seen = gdiplus::AsGdiplusBitmap(&ours);
  EXPECT_EQ(seen->GetWidth(), 4u);
  EXPECT_EQ(seen->GetHeight(), 2u);
  Gdiplus::Color colour;
  ASSERT_EQ(seen->GetPixel(3, 1, &colour), Gdiplus::Ok);
  EXPECT_EQ(colour.GetValue(), 0xFFFF0000u);  // drawing into a frame shows at once
  ASSERT_TRUE(ours.SelectFrame(1));
  seen->GetPixel(0, 0, &colour);
  EXPECT_EQ(colour.GetValue(), 0xFF0000FFu);  // the current frame is what the host sees

  // A moved bitmap is the GDI+ bitmap at its new place.
  gfx::Bitmap moved = std::move(ours);
  EXPECT_EQ(gdiplus::AsGdiplusBitmap(&moved)->GetWidth(), 4u);
  EXPECT_EQ(moved.CurrentFrame(), 1);
  EXPECT_EQ(ours.FrameCount(), 0);
}

}  // namespace
