/*
 * Checks MakeQrImage from the connection text to the finished bitmap. The address and number of a
 * case go in, and the result is compared with a PNG that libqrencode and WriteQrPngBytes make
 * separately from the expected UTF-8 bytes, so a wrong text conversion shows up as differing
 * pixels. Further tests fix the size and quiet zone, read the code back with zbar where the build
 * has it, and feed in a text too long to encode.
 */
#include "wifi/QrImage.h"

#include <gtest/gtest.h>
#include <qrencode.h>

#include <cstdint>
#include <limits>
#include <string>

#include "PngReadBack.h"
#include "QrScan.h"

namespace tarvel {
namespace {

using testing::PngReadBack;
using testing::ReadPng;
using testing::ScanQrCodes;

struct TextCase {
  std::u16string address;
  std::int32_t number;
  std::string utf8;  // the bytes the phone app must read
};

// Covers an empty address, negative numbers down to the 32-bit minimum, and non-ASCII text. The
// last case mixes a three-byte character with one stored as a surrogate pair, which must become a
// single four-byte sequence.
const TextCase kTexts[] = {
    {u"192.168.100.200", 65535, "192.168.100.200:65535"},
    {u"", 0, ":0"},
    {u"10.0.0.7", -42, "10.0.0.7:-42"},
    {u"10.0.0.7", std::numeric_limits<std::int32_t>::min(), "10.0.0.7:-2147483648"},
    {u"B\u00fcro-PC", 7, "B\xc3\xbcro-PC:7"},
    {u"\u5bb6\U0001F4F1", 1, "\xe5\xae\xb6\xf0\x9f\x93\xb1:1"},
};

// The PNG of the symbol that libqrencode makes of exactly these bytes, with the dialog's parameters.
PngReadBack ExpectedPng(const std::string& utf8) {
  // Version 0 lets libqrencode pick the smallest symbol that holds the text, and the final 1 keeps
  // upper and lower case apart.
  QRcode* symbol = QRcode_encodeString(utf8.c_str(), 0, QR_ECLEVEL_L, QR_MODE_8, 1);
  EXPECT_NE(symbol, nullptr);
  if (!symbol) return {};
  PngMemorySink sink;
  EXPECT_TRUE(WriteQrPngBytes(*symbol, sink));
  QRcode_free(symbol);
  std::optional<PngReadBack> png = ReadPng(sink.bytes, sink.size);
  // The bytes can go now because ReadPng has copied the rows into its own vectors.
  QrMemory::Default().Release(sink.bytes);
  return png.value_or(PngReadBack{});
}

// The image is the decoded PNG of the connection text's UTF-8 bytes: black and white, opaque, pixel for
// pixel.
TEST(QrImage, IsTheCodeOfTheConnectionTextInUtf8) {
  for (const auto& c : kTexts) {
    SCOPED_TRACE(c.utf8);
    std::unique_ptr<gfx::Bitmap> image = MakeQrImage(c.address, c.number);
    ASSERT_NE(image, nullptr);
    const PngReadBack expected = ExpectedPng(c.utf8);
    ASSERT_EQ(image->Width(), static_cast<int>(expected.width));
    ASSERT_EQ(image->Height(), static_cast<int>(expected.height));
    for (png_uint_32 y = 0; y < expected.height; ++y) {
      for (png_uint_32 x = 0; x < expected.width; ++x) {
        const std::uint32_t colour = expected.Index(x, y) ? 0xFFFFFFFF : 0xFF000000;
        ASSERT_EQ(image->PixelAt(static_cast<int>(x), static_cast<int>(y)), colour) << x << ", " << y;
      }
    }
  }
}

// 21 modules of 3 pixels make 63, and a quiet zone of 12 on both sides gives 63 + 24 = 87.
TEST(QrImage, A21ModuleCodeIs87PixelsWithAWhiteQuietZone) {
  std::unique_ptr<gfx::Bitmap> image = MakeQrImage(u"192.168.1.2", 80);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->GetSize(), (gfx::Size{87, 87}));
  for (int i = 0; i < 87; ++i) {
    for (int q = 0; q < 12; ++q) {
      ASSERT_EQ(image->PixelAt(i, q), 0xFFFFFFFFu);
      ASSERT_EQ(image->PixelAt(i, 86 - q), 0xFFFFFFFFu);
      ASSERT_EQ(image->PixelAt(q, i), 0xFFFFFFFFu);
      ASSERT_EQ(image->PixelAt(86 - q, i), 0xFFFFFFFFu);
    }
  }
  EXPECT_EQ(image->PixelAt(12, 12), 0xFF000000u);  // the corner of the top-left finder pattern
}

TEST(QrImage, ZbarReadsBackExactlyTheConnectionText) {
  if (!testing::kCanScanQrCodes) GTEST_SKIP() << "no zbar in this build";
  for (const auto& c : kTexts) {
    SCOPED_TRACE(c.utf8);
    std::unique_ptr<gfx::Bitmap> image = MakeQrImage(c.address, c.number);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(ScanQrCodes(image->Current()), std::vector<std::string>{c.utf8});
  }
}

// 8-bit data at level L holds at most 2953 bytes.
TEST(QrImage, TextTooLongForAnyVersionGivesNoImageAndTheEncoderMessage) {
  ::testing::internal::CaptureStderr();
  // With ":1" appended the text is 3002 bytes, 49 over the limit.
  std::unique_ptr<gfx::Bitmap> image = MakeQrImage(std::u16string(3000, u'a'), 1);
  const std::string message = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(image, nullptr);
  EXPECT_TRUE(message.starts_with("Failed to encode the input data: ")) << message;
}

}  // namespace
}  // namespace tarvel
