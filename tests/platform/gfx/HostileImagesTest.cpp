// Image files as a hostile user may leave them in a theme: truncated, forged sizes, endless frames.
// Each is refused as corrupt before its pixels are allocated, and holds nothing of the pixel budget.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "../basic/TempFolder.h"
#include "ImageFixtures.h"
#include "gfx/Bitmap.h"
#include "gfx/PixelBudget.h"

namespace {

using fixtures::Bytes;

void Put32(Bytes& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

std::uint32_t Crc32(const std::uint8_t* data, std::size_t size) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

void Chunk(Bytes& out, const char* type, const Bytes& data) {
  Put32(out, static_cast<std::uint32_t>(data.size()));
  const std::size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  Put32(out, Crc32(out.data() + start, out.size() - start));
}

// A PNG whose header claims `width` x `height` RGBA pixels, followed by a few bytes of image data.
Bytes ForgedPng(std::uint32_t width, std::uint32_t height) {
  Bytes out = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  Bytes header;
  Put32(header, width);
  Put32(header, height);
  header.insert(header.end(), {8, 6, 0, 0, 0});
  Chunk(out, "IHDR", header);
  Chunk(out, "IDAT", {0x78, 0x9C, 0x63, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01});
  Chunk(out, "IEND", {});
  return out;
}

// A GIF89a screen of that size with one frame of `frameWidth` x `frameHeight` (its data cut short).
Bytes ForgedGif(std::uint16_t width, std::uint16_t height, std::uint16_t frameWidth,
                std::uint16_t frameHeight) {
  Bytes out = {'G', 'I', 'F', '8', '9', 'a'};
  auto put16 = [&](std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
  };
  put16(width);
  put16(height);
  out.insert(out.end(), {0x80, 0, 0, 0, 0, 0, 255, 255, 255});  // a global map of two colours
  out.push_back(0x2C);
  put16(0);
  put16(0);
  put16(frameWidth);
  put16(frameHeight);
  out.insert(out.end(), {0, 2, 2, 0x4C, 0x01, 0, 0x3B});
  return out;
}

Bytes ManyFrames(int count) {
  std::vector<fixtures::GifFrame> frames(
      static_cast<std::size_t>(count),
      fixtures::GifFrame{0, 0, 1, 1, {1}, fixtures::kDisposalUnspecified, 2});
  return fixtures::AnimatedGif(1, 1, {{0, 0, 0}, {255, 255, 255}}, frames);
}

TEST(HostileImages, ForgedAndTruncatedFilesAreRefusedWithoutTheirPixels) {
  const Bytes smallPng = fixtures::OneBitPalettedPng(8, 8, std::vector<int>(64, 1));
  const struct {
    const char* what;
    Bytes bytes;
  } cases[] = {
      {"PNG of 8192 x 8192", ForgedPng(8192, 8192)},
      {"PNG of 4097 x 4096 (one pixel beyond an image)", ForgedPng(4097, 4096)},
      {"PNG 100 000 pixels wide", ForgedPng(100'000, 1)},
      {"PNG of 0 x 5", ForgedPng(0, 5)},
      {"PNG cut in its image data", Bytes(smallPng.begin(), smallPng.end() - 20)},
      {"PNG cut after its signature", Bytes(smallPng.begin(), smallPng.begin() + 8)},
      {"GIF of 8192 x 8192 in 35 bytes", ForgedGif(8192, 8192, 1, 1)},
      {"GIF frame of 8192 x 8192 on a 4 x 4 screen", ForgedGif(4, 4, 8192, 8192)},
      {"GIF frame of 0 x 0", ForgedGif(4, 4, 0, 0)},
      {"GIF screen of 0 x 4", ForgedGif(0, 4, 1, 1)},
      {"GIF cut after its screen",
       [] {
         Bytes gif = ForgedGif(4, 4, 1, 1);
         gif.resize(19);
         return gif;
       }()},
      {"GIF of 4097 frames", ManyFrames(4097)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_FALSE(c.bytes.empty());
    EXPECT_EQ(gfx::Bitmap::FromMemory(c.bytes.data(), c.bytes.size()), nullptr);
    EXPECT_EQ(gfx::PixelCharge::InUse(), 0u);
  }
  // The longest animation that is allowed still plays.
  const Bytes longest = ManyFrames(4096);
  const auto animation = gfx::Bitmap::FromMemory(longest.data(), longest.size());
  ASSERT_NE(animation, nullptr);
  EXPECT_EQ(animation->FrameCount(), 4096);
}

TEST(HostileImages, DecodedImagesHoldTheirPixelsOfTheBudgetUntilTheyGo) {
  const Bytes png = fixtures::OneBitPalettedPng(8, 4, std::vector<int>(32, 0));
  auto first = gfx::Bitmap::FromMemory(png.data(), png.size());
  auto second = gfx::Bitmap::FromMemory(png.data(), png.size());
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(gfx::PixelCharge::InUse(), 64u);
  gfx::Bitmap moved = std::move(*second);
  second.reset();
  EXPECT_EQ(gfx::PixelCharge::InUse(), 64u);  // the charge went with the pixels
  first.reset();
  EXPECT_EQ(gfx::PixelCharge::InUse(), 32u);
}

TEST(HostileImages, TheBudgetBoundsOneImageAndAllImagesTogether) {
  std::vector<gfx::PixelCharge> images(4);
  for (gfx::PixelCharge& image : images) EXPECT_TRUE(image.Add(gfx::kMaxImagePixels));
  EXPECT_EQ(gfx::PixelCharge::InUse(), gfx::kMaxDecodedPixels);
  gfx::PixelCharge fifth;
  EXPECT_FALSE(fifth.Add(1));
  EXPECT_FALSE(images[0].Add(1));  // and no image grows past its own bound
  images.pop_back();
  EXPECT_TRUE(fifth.Add(gfx::kMaxImagePixels));
  EXPECT_FALSE(fifth.Add(1));
  EXPECT_EQ(fifth.Pixels(), gfx::kMaxImagePixels);
}

TEST(HostileImages, ACorruptFileGivesOneLineNamingIt) {
  TempFolder folder;
  const Bytes png = fixtures::OneBitPalettedPng(8, 8, std::vector<int>(64, 1));
  const std::string cut = folder.Write("cut.png", std::string(png.begin(), png.end() - 20)).string();
  const std::string forged = folder
                                 .Write("big.gif",
                                        [] {
                                          const Bytes gif = ForgedGif(8192, 8192, 1, 1);
                                          return std::string(gif.begin(), gif.end());
                                        }())
                                 .string();
  testing::internal::CaptureStderr();
  EXPECT_EQ(gfx::Bitmap::FromFile(cut), nullptr);
  EXPECT_EQ(gfx::Bitmap::FromFile(forged), nullptr);
  EXPECT_EQ(gfx::Bitmap::FromFile(folder.String() + "/absent.png"), nullptr);  // no file: nothing to say
  const std::string err = testing::internal::GetCapturedStderr();
  const std::string first = "image " + cut + " cannot be decoded: ";
  const std::string second =
      "image " + forged + " cannot be decoded: the image is larger than an image may be\n";
  ASSERT_EQ(err.rfind(first, 0), 0u) << err;
  const std::size_t newline = err.find('\n');
  EXPECT_EQ(err.substr(newline + 1), second);
}

}  // namespace
