#include <gtest/gtest.h>
#include <qrencode.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <string>

#include "PngReadBack.h"
#include "wifi/QrImage.h"
#include "wifi/QrPng.h"

namespace tarvel {
namespace {

using testing::PngReadBack;
using testing::ReadPng;

using Symbol = std::unique_ptr<QRcode, decltype(&QRcode_free)>;

Symbol Encode(const std::string& text) {
  return Symbol(QRcode_encodeString(text.c_str(), 0, QR_ECLEVEL_L, QR_MODE_8, 1), QRcode_free);
}

PngReadBack WriteAndRead(const QRcode& symbol) {
  PngMemorySink sink;
  EXPECT_TRUE(WriteQrPngBytes(symbol, sink));
  std::optional<PngReadBack> png = ReadPng(sink.bytes, sink.size);
  QrMemory::Default().Release(sink.bytes);
  EXPECT_TRUE(png.has_value());
  return png.value_or(PngReadBack{});
}

struct GeometryCase {
  std::string text;
  int modules;
  png_uint_32 side;
  std::size_t rowBytes;
};

TEST(QrPng, HeaderAndChunksAsReadBackByLibpng) {
  const GeometryCase cases[] = {{"192.168.1.2:80", 21, 87, 11},
                                {"192.168.100.200:65535-abcdefghij", 25, 99, 13}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Symbol symbol = Encode(c.text);
    ASSERT_TRUE(symbol);
    ASSERT_EQ(symbol->width, c.modules);
    const PngReadBack png = WriteAndRead(*symbol);
    EXPECT_EQ(png.width, c.side);
    EXPECT_EQ(png.height, c.side);
    EXPECT_EQ(png.bitDepth, 1);
    EXPECT_EQ(png.colourType, PNG_COLOR_TYPE_PALETTE);
    EXPECT_EQ(png.interlace, PNG_INTERLACE_NONE);
    EXPECT_EQ(png.compression, PNG_COMPRESSION_TYPE_DEFAULT);
    EXPECT_EQ(png.filter, PNG_FILTER_TYPE_DEFAULT);
    ASSERT_EQ(png.palette.size(), 2u);
    EXPECT_EQ((std::array{png.palette[0].red, png.palette[0].green, png.palette[0].blue}),
              (std::array<png_byte, 3>{0, 0, 0}));
    EXPECT_EQ((std::array{png.palette[1].red, png.palette[1].green, png.palette[1].blue}),
              (std::array<png_byte, 3>{255, 255, 255}));
    EXPECT_TRUE(png.hasTrns);
    EXPECT_EQ(png.alpha, (std::vector<png_byte>{255, 255}));
    EXPECT_TRUE(png.hasPhys);
    EXPECT_EQ(png.physX, 3779u);
    EXPECT_EQ(png.physY, 3779u);
    EXPECT_EQ(png.physUnit, PNG_RESOLUTION_METER);
    EXPECT_EQ(png.rowBytes, c.rowBytes);
  }
}

// Every module is a 3 x 3 block of its colour (dark = index 0) behind a light quiet zone of 12 pixels,
// and the bits past the last pixel of each row are 1.
TEST(QrPng, PixelLayoutOfA21ModuleSymbol) {
  Symbol symbol = Encode("192.168.1.2:80");
  ASSERT_TRUE(symbol);
  ASSERT_EQ(symbol->width, 21);
  const PngReadBack png = WriteAndRead(*symbol);
  ASSERT_EQ(png.rows.size(), 87u);
  ASSERT_EQ(png.rowBytes, 11u);
  for (png_uint_32 y = 0; y < 87; ++y) {
    EXPECT_EQ(png.rows[y][10] & 1, 1) << "padding bit of row " << y;
    for (png_uint_32 x = 0; x < 87; ++x) {
      const bool quiet = x < 12 || y < 12 || x >= 75 || y >= 75;
      const int expected = quiet ? 1 : ((symbol->data[(y - 12) / 3 * 21 + (x - 12) / 3] & 1) ? 0 : 1);
      ASSERT_EQ(png.Index(x, y), expected) << "pixel " << x << ", " << y;
    }
  }
  // The finder pattern's corner puts a dark module at the first pixel after the quiet zone.
  EXPECT_EQ(png.Index(12, 12), 0);
}

// Fails the n-th allocation or reallocation and keeps count of the blocks still held.
class FailingMemory : public QrMemory {
 public:
  explicit FailingMemory(int failAt) : failAt_(failAt) {}
  void* Allocate(std::size_t size) override { return Fails() ? nullptr : Track(std::malloc(size)); }
  void* Reallocate(void* block, std::size_t size) override {
    if (Fails()) return nullptr;
    live_.erase(block);
    return Track(std::realloc(block, size));
  }
  void Release(void* block) override {
    live_.erase(block);
    std::free(block);
  }
  bool Failed() const { return calls_ >= failAt_; }
  std::size_t Live() const { return live_.size(); }

 private:
  bool Fails() { return ++calls_ == failAt_; }
  void* Track(void* block) {
    if (block) live_.insert(block);
    return block;
  }
  int failAt_;
  int calls_ = 0;
  std::set<void*> live_;
};

// Fails each allocation of a write in turn, from the row buffer to the last growth of the sink: every
// failure gives its stage's message, leaves the sink empty and holds no block.
TEST(QrPng, EachFailedAllocationReportsItsStageAndReleasesEverything) {
  Symbol symbol = Encode("192.168.100.200:65535");
  ASSERT_TRUE(symbol);
  const char* const kFirstMessages[] = {"Failed to allocate memory.\n", "Failed to initialize PNG writer.\n",
                                        "Failed to initialize PNG write.\n", "Failed to allocate memory.\n"};
  bool sinkGrowthFailed = false;
  int n = 1;
  for (;; ++n) {
    SCOPED_TRACE(n);
    FailingMemory memory(n);
    PngMemorySink sink;
    ::testing::internal::CaptureStderr();
    const bool written = WriteQrPngBytes(*symbol, sink, memory);
    const std::string message = ::testing::internal::GetCapturedStderr();
    if (!memory.Failed()) {
      EXPECT_TRUE(written);
      EXPECT_EQ(message, "");
      memory.Release(sink.bytes);
      break;
    }
    EXPECT_FALSE(written);
    EXPECT_EQ(sink.bytes, nullptr);
    EXPECT_EQ(sink.size, 0u);
    EXPECT_EQ(memory.Live(), 0u);
    const std::string expected = n <= 4 ? kFirstMessages[n - 1] : "Failed to write PNG image.\n";
    EXPECT_TRUE(message.ends_with(expected)) << message;
    sinkGrowthFailed |= message.find("libpng error: Write Error") != std::string::npos;
  }
  EXPECT_GT(n, 5);
  EXPECT_TRUE(sinkGrowthFailed);

  // The image of a failed write is null.
  FailingMemory failing(n - 1);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(WriteQrPng(*symbol, failing), nullptr);
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(failing.Live(), 0u);
}

}  // namespace
}  // namespace tarvel
