#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "ImageFixtures.h"
#include "gfx/Bitmap.h"
#include "gfx/Canvas.h"

namespace {

constexpr std::uint32_t kRed = 0xFFFF0000;
constexpr std::uint32_t kGreen = 0xFF00FF00;
constexpr std::uint32_t kBlue = 0xFF0000FF;
constexpr std::uint32_t kClear = 0x00000000;

std::string TempPath(const std::string& name) {
  return (std::filesystem::temp_directory_path() / ("gfx-" + std::to_string(::getpid()) + "-" + name))
      .string();
}

TEST(BitmapTest, PngRoundTripKeepsColoursAndAlpha) {
  gfx::Bitmap original(gfx::Size{6, 4});
  {
    gfx::Canvas canvas(original.Current());
    canvas.FillRect({0, 0, 3, 4}, gfx::Colour::FromGdi(0x3366CC));
    canvas.FillRect({3, 0, 3, 4}, gfx::Colour::FromArgb(0x80FF8000));
  }
  const std::string path = TempPath("roundtrip.png");
  ASSERT_TRUE(original.WritePng(path));
  auto loaded = gfx::Bitmap::FromFile(path);
  std::filesystem::remove(path);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->GetSize(), (gfx::Size{6, 4}));
  EXPECT_EQ(loaded->FrameCount(), 1);
  EXPECT_EQ(loaded->PixelAt(1, 1), 0xFFCC6633u);
  // Half-transparent orange survives premultiplication within one step per channel.
  const std::uint32_t orange = loaded->PixelAt(4, 2);
  EXPECT_EQ(orange >> 24, 0x80u);
  EXPECT_NEAR(static_cast<int>((orange >> 16) & 0xFF), 0xFF, 1);
  EXPECT_NEAR(static_cast<int>((orange >> 8) & 0xFF), 0x80, 2);
  EXPECT_EQ(orange & 0xFF, 0u);
}

TEST(BitmapTest, OneBitPalettedPngWithTransparencyDecodes) {
  // A 10 x 2 checker row: black where the bit is set, transparent elsewhere (beyond one byte a row).
  std::vector<int> bits(20);
  for (int x = 0; x < 10; ++x) bits[static_cast<std::size_t>(x)] = x % 2;
  for (int x = 0; x < 10; ++x) bits[static_cast<std::size_t>(10 + x)] = 1;
  const auto png = fixtures::OneBitPalettedPng(10, 2, bits);
  ASSERT_FALSE(png.empty());
  auto bitmap = gfx::Bitmap::FromMemory(png.data(), png.size());
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(bitmap->GetSize(), (gfx::Size{10, 2}));
  EXPECT_EQ(bitmap->PixelAt(0, 0), kClear);
  EXPECT_EQ(bitmap->PixelAt(1, 0), 0xFF000000u);
  EXPECT_EQ(bitmap->PixelAt(8, 0), kClear);
  EXPECT_EQ(bitmap->PixelAt(9, 0), 0xFF000000u);
  EXPECT_EQ(bitmap->PixelAt(8, 1), 0xFF000000u);
}

// Four frames on an 8 x 8 screen that exercise each disposal mode and a transparent index.
class AnimatedGifTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::vector<fixtures::GifColour> palette = {{0xFF, 0, 0}, {0, 0xFF, 0}, {0, 0, 0xFF}, {0, 0, 0}};
    std::vector<std::uint8_t> green(16, 1);
    green[5] = 3;  // (1, 1) is transparent: the red beneath shows through
    const std::vector<fixtures::GifFrame> frames = {
        {0, 0, 8, 8, std::vector<std::uint8_t>(64, 0), fixtures::kDisposeDoNot, 5},
        {0, 0, 4, 4, green, fixtures::kDisposeBackground, 12, 3},
        {6, 6, 2, 2, std::vector<std::uint8_t>(4, 2), fixtures::kDisposePrevious, 0},
        {7, 0, 1, 1, std::vector<std::uint8_t>(1, 1), fixtures::kDisposalUnspecified, 7},
    };
    gif_ = fixtures::AnimatedGif(8, 8, palette, frames);
    ASSERT_FALSE(gif_.empty());
  }
  fixtures::Bytes gif_;
};

TEST_F(AnimatedGifTest, FramesAreComposedWithTheirDisposalAndDelays) {
  auto bitmap = gfx::Bitmap::FromMemory(gif_.data(), gif_.size());
  ASSERT_NE(bitmap, nullptr);
  ASSERT_EQ(bitmap->FrameCount(), 4);
  EXPECT_EQ(bitmap->GetSize(), (gfx::Size{8, 8}));
  // 0 cs plays as 100 ms, like browsers.
  EXPECT_EQ(bitmap->FrameDelays(), (std::vector<int>{50, 120, 100, 70}));

  struct Expect {
    int frame, x, y;
    std::uint32_t colour;
  };
  // A frame's area disposed to the background becomes transparent, as browsers show it; GDI+ paints it
  // with the screen's background colour (palette index 0, red) instead.
#ifdef _WIN32
  const std::uint32_t kDisposed = kRed;
#else
  const std::uint32_t kDisposed = kClear;
#endif
  const Expect cases[] = {
      {0, 0, 0, kRed},      {0, 7, 7, kRed},      {1, 0, 0, kGreen},
      {1, 1, 1, kRed},      {1, 5, 5, kRed},                          // transparent index keeps the red
      {2, 0, 0, kDisposed}, {2, 3, 3, kDisposed}, {2, 6, 6, kBlue},   // frame 1's area went to the background
      {2, 5, 5, kRed},      {3, 6, 6, kRed},      {3, 7, 0, kGreen},  // frame 2 was undone (previous)
      {3, 1, 1, kDisposed},
  };
  for (const Expect& c : cases) {
    ASSERT_TRUE(bitmap->SelectFrame(c.frame));
    EXPECT_EQ(bitmap->PixelAt(c.x, c.y), c.colour) << "frame " << c.frame << " at " << c.x << "," << c.y;
  }
  EXPECT_FALSE(bitmap->SelectFrame(4));
  EXPECT_EQ(bitmap->CurrentFrame(), 3);
}

TEST(GifTest, InterlacedRowsComeOutInPlace) {
  // Row y of a 1 x 11 image has colour y % 3: every pass of the interlacing lands on its own rows.
  std::vector<std::uint8_t> rows(11);
  for (int y = 0; y < 11; ++y) rows[static_cast<std::size_t>(y)] = static_cast<std::uint8_t>(y % 3);
  fixtures::GifFrame frame{0, 0, 1, 11, rows, fixtures::kDisposeDoNot, 10};
  frame.interlaced = true;
  const auto gif =
      fixtures::AnimatedGif(1, 11, {{0xFF, 0, 0}, {0, 0xFF, 0}, {0, 0, 0xFF}, {0, 0, 0}}, {frame});
  ASSERT_FALSE(gif.empty());
  auto bitmap = gfx::Bitmap::FromMemory(gif.data(), gif.size());
  ASSERT_NE(bitmap, nullptr);
  const std::uint32_t colours[] = {kRed, kGreen, kBlue};
  for (int y = 0; y < 11; ++y) EXPECT_EQ(bitmap->PixelAt(0, y), colours[y % 3]) << "row " << y;
}

TEST_F(AnimatedGifTest, TruncatedGifIsRefused) {
  for (std::size_t keep : {gif_.size() / 2, gif_.size() - 2, std::size_t{13}}) {
    EXPECT_EQ(gfx::Bitmap::FromMemory(gif_.data(), keep), nullptr) << keep << " bytes";
  }
}

TEST(BitmapTest, MissingOrCorruptDataGivesNull) {
  EXPECT_EQ(gfx::Bitmap::FromFile(TempPath("does-not-exist.png")), nullptr);
  EXPECT_EQ(gfx::Bitmap::FromMemory(nullptr, 10), nullptr);

  gfx::Bitmap picture(gfx::Size{16, 16});
  gfx::Canvas(picture.Current()).FillRect({0, 0, 16, 16}, gfx::Colour::FromGdi(0x123456));
  const auto png = picture.EncodePng();
  ASSERT_GT(png.size(), 40u);
  auto damaged = png;
  for (std::size_t i = 33; i < damaged.size() - 12; ++i) damaged[i] ^= 0x5A;  // scramble the pixel data

  const std::string text = "not an image at all";
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
  };
  const Case cases[] = {
      {"text", {text.begin(), text.end()}},
      {"signature only", {png.begin(), png.begin() + 8}},
      {"truncated PNG", {png.begin(), png.begin() + static_cast<std::ptrdiff_t>(png.size() / 2)}},
      {"damaged PNG", damaged},
      {"GIF header only", {'G', 'I', 'F', '8', '9', 'a'}},
      {"GIF screen too large", fixtures::AnimatedGif(9000, 2, {{0, 0, 0}, {0xFF, 0xFF, 0xFF}},
                                                     {{0, 0, 1, 1, {1}, fixtures::kDisposeDoNot, 10}})},
  };
  for (const Case& c : cases) {
    ASSERT_FALSE(c.bytes.empty()) << c.what;
    EXPECT_EQ(gfx::Bitmap::FromMemory(c.bytes.data(), c.bytes.size()), nullptr) << c.what;
  }
  const std::string path = TempPath("corrupt.png");
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(damaged.data()), static_cast<std::streamsize>(damaged.size()));
  EXPECT_EQ(gfx::Bitmap::FromFile(path), nullptr);
  std::filesystem::remove(path);
}

TEST(BitmapTest, FramesCanBeAddedDrawnAndSelected) {
  gfx::Bitmap bitmap(gfx::Size{4, 4}, 2, 80);
  gfx::Canvas(bitmap.AddFrame(30)).FillRect({0, 0, 4, 4}, gfx::Colour::FromArgb(kBlue));
  EXPECT_EQ(bitmap.FrameCount(), 3);
  EXPECT_EQ(bitmap.FrameDelays(), (std::vector<int>{80, 80, 30}));
  EXPECT_EQ(bitmap.PixelAt(0, 0), kClear);
  ASSERT_TRUE(bitmap.SelectFrame(2));
  EXPECT_EQ(bitmap.PixelAt(3, 3), kBlue);
}

}  // namespace
