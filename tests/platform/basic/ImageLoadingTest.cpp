/*
 * Loads images by path and from memory through ZEVUtilityImage and ZEVMemImage, and checks size,
 * frames, delays and pixels, or a null result for input that cannot be used. The fixture builds a
 * temporary theme folder with a PNG, a two-frame GIF and a damaged PNG, plus a good PNG beside the
 * folder. Tests name theme files with backslashes, joined to the folder that ZEVUtilityApp
 * reports.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "../gfx/ImageFixtures.h"
#include "TempFolder.h"
#include "basic/Helper.h"
#include "basic/ZEVUtilityApp.h"
#include "basic/ZEVUtilityImage.h"
#include "gfx/Bitmap.h"

namespace {

// A 4x3 GIF of two frames (red, then blue) with the given delays in hundredths of a second.
void WriteGif(const std::string& path, int firstDelay, int secondDelay) {
  // Each frame has 4 x 3 = 12 pixels, stored as indexes into the palette below: 0 is red and 1 is
  // blue.
  const std::vector<fixtures::GifFrame> frames = {
      {0, 0, 4, 3, std::vector<std::uint8_t>(12, 0), fixtures::kDisposalUnspecified, firstDelay},
      {0, 0, 4, 3, std::vector<std::uint8_t>(12, 1), fixtures::kDisposalUnspecified, secondDelay},
  };
  const fixtures::Bytes gif = fixtures::AnimatedGif(4, 3, {{255, 0, 0}, {0, 0, 255}}, frames);
  // A fatal failure leaves only this helper, but googletest then skips the test body because SetUp
  // has failed.
  ASSERT_FALSE(gif.empty());
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(gif.data()), static_cast<std::streamsize>(gif.size()));
}

class ImageLoadingTest : public testing::Test {
 protected:
  void SetUp() override {
    ZEVUtilityApp::SetProductThemesDir((folder_.Path() / "theme").string());
    gfx::Bitmap png(5, 2);
    std::filesystem::create_directories(folder_.Path() / "theme/connect");
    ASSERT_TRUE(png.WritePng((folder_.Path() / "theme/connect/phone.png").string()));
    ASSERT_TRUE(png.WritePng((folder_.Path() / "outside.png").string()));
    WriteGif((folder_.Path() / "theme/connect/loading.gif").string(), 10, 25);
    // The PNG signature is right and the rest is not, so the file passes a check of its first
    // bytes and has to fail in decoding.
    folder_.Write("theme/connect/corrupt.png", "\x89PNG\r\n\x1a\n not really");
  }

  std::u16string Themed(const std::string& relative) {
    // No separator is added here: the folder was set without one at its end, so ProductThemesDir
    // must supply it.
    return Helper::Utf8ToWString(ZEVUtilityApp::ProductThemesDir() + relative);
  }

  TempFolder folder_;
};

TEST_F(ImageLoadingTest, ThemePathsWithBackslashesLoad) {
  auto bitmap = ZEVUtilityImage::GetBitmap(Themed("connect\\phone.png").c_str(), 96, 96);
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(bitmap->Width(), 5);
  EXPECT_EQ(bitmap->Height(), 2);
}

TEST_F(ImageLoadingTest, AnimatedGifKeepsFramesAndDelays) {
  auto bitmap = ZEVUtilityImage::GetBitmap(Themed("connect\\loading.gif").c_str(), 96, 96);
  ASSERT_NE(bitmap, nullptr);
  ASSERT_EQ(bitmap->FrameCount(), 2);
  // GIF delays are in hundredths of a second and the bitmap reports milliseconds: 10 becomes 100
  // and 25 becomes 250.
  EXPECT_EQ(bitmap->FrameDelays(), (std::vector<int>{100, 250}));
  EXPECT_EQ(bitmap->PixelAt(0, 0), 0xFFFF0000u);
  // PixelAt reads the selected frame, which is the first one after loading. Pixels are 0xAARRGGBB,
  // so opaque red comes before this call and opaque blue after it.
  bitmap->SelectFrame(1);
  EXPECT_EQ(bitmap->PixelAt(3, 2), 0xFF0000FFu);
}

TEST_F(ImageLoadingTest, MissingCorruptAndEscapingPathsGiveNull) {
  EXPECT_EQ(ZEVUtilityImage::GetBitmap(Themed("connect\\absent.png").c_str()), nullptr);
  EXPECT_EQ(ZEVUtilityImage::GetBitmap(Themed("connect\\corrupt.png").c_str()), nullptr);
  // This file exists and decodes, as the last check of this test shows, so null here comes from
  // the path leaving the theme folder and not from a failed read.
  EXPECT_EQ(ZEVUtilityImage::GetBitmap(Themed("..\\outside.png").c_str()), nullptr);
  EXPECT_EQ(ZEVUtilityImage::GetBitmap(nullptr), nullptr);
  // A plain file path outside the theme folder is the caller's own business.
  const std::u16string outside = Helper::Utf8ToWString((folder_.Path() / "outside.png").string());
  EXPECT_NE(ZEVUtilityImage::GetBitmap(outside.c_str()), nullptr);
}

TEST_F(ImageLoadingTest, ImagesDecodeFromMemory) {
  std::ifstream file(folder_.Path() / "theme/connect/loading.gif", std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  auto bitmap = ZEVMemImage::mi_from_memory(bytes.data(), bytes.size());
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(bitmap->FrameCount(), 2);

  // The GIF signature and screen descriptor take 13 bytes and an image descriptor takes 10 more,
  // so 20 bytes hold a valid start but not one frame.
  const std::vector<char> truncated(bytes.begin(), bytes.begin() + 20);
  EXPECT_EQ(ZEVMemImage::mi_from_memory(truncated.data(), truncated.size()), nullptr);
  EXPECT_EQ(ZEVMemImage::mi_from_memory(nullptr, 10), nullptr);
  EXPECT_EQ(ZEVMemImage::mi_from_memory(bytes.data(), 0), nullptr);
}

}  // namespace
