#include "wifi/QrPng.h"

#include <zlib.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace tarvel {

void* QrMemory::Allocate(std::size_t size) { return std::malloc(size); }
void* QrMemory::Reallocate(void* block, std::size_t size) { return std::realloc(block, size); }
void QrMemory::Release(void* block) { std::free(block); }

QrMemory& QrMemory::Default() {
  static QrMemory memory;
  return memory;
}

namespace {

constexpr png_uint_32 kPixelsPerMetre = 3779;  // about 96 dots per inch
constexpr int kQuietZoneRows = kQrQuietZoneModules * kQrModulePixels;
constexpr png_color kPalette[2] = {{0, 0, 0}, {255, 255, 255}};  // 0 dark, 1 light
constexpr png_byte kOpaque[2] = {255, 255};

QrMemory& MemoryOf(png_const_structrp png) { return *static_cast<QrMemory*>(png_get_mem_ptr(png)); }
png_voidp PngAllocate(png_structp png, png_alloc_size_t size) { return MemoryOf(png).Allocate(size); }
void PngRelease(png_structp png, png_voidp block) { MemoryOf(png).Release(block); }

// One write of a symbol into a sink. The destructor releases whatever the write has created, so every
// exit, including the one through libpng's error trap, releases exactly what exists at that point.
class QrPngWrite {
 public:
  QrPngWrite(const QRcode& symbol, PngMemorySink& sink, QrMemory& memory)
      : symbol_(symbol),
        sink_(sink),
        memory_(memory),
        side_(QrImageSide(symbol.width)),
        rowBytes_(QrRowBytes(side_)) {}
  ~QrPngWrite() {
    DestroyWriter();
    memory_.Release(palette_);
    memory_.Release(row_);
  }
  QrPngWrite(const QrPngWrite&) = delete;
  QrPngWrite& operator=(const QrPngWrite&) = delete;

  bool Run() { return AllocateRow() && CreateWriter() && WriteImage(); }

 private:
  bool AllocateRow() {
    row_ = static_cast<png_bytep>(memory_.Allocate(rowBytes_));
    if (!row_) return Fail("Failed to allocate memory.\n");
    std::memset(row_, 0, rowBytes_);
    return true;
  }

  bool CreateWriter() {
    // libpng's own error and warning handling; only its memory comes from memory_.
    png_ = png_create_write_struct_2(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr, &memory_, PngAllocate,
                                     PngRelease);
    if (!png_) return Fail("Failed to initialize PNG writer.\n");
    info_ = png_create_info_struct(png_);
    if (!info_) return Fail("Failed to initialize PNG write.\n");
    return true;
  }

  // Holds the error trap. Nothing with a destructor lives in this frame, and all state it changes is in
  // members, so the long jump back here skips no destructor and loses no value.
  bool WriteImage() {
    if (setjmp(png_jmpbuf(png_))) return Fail("Failed to write PNG image.\n");

    palette_ = static_cast<png_colorp>(memory_.Allocate(sizeof kPalette));
    if (!palette_) return Fail("Failed to allocate memory.\n");
    std::memcpy(palette_, kPalette, sizeof kPalette);
    png_set_PLTE(png_, info_, palette_, 2);
    png_set_tRNS(png_, info_, kOpaque, 2, nullptr);
    png_set_write_fn(png_, &sink_, AppendPngBytes, FlushPngBytes);
    png_set_IHDR(png_, info_, side_, side_, 1, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_pHYs(png_, info_, kPixelsPerMetre, kPixelsPerMetre, PNG_RESOLUTION_METER);
    // The stream is a few hundred bytes either way: the fastest deflate level takes about a fifth off
    // the write for some 40 bytes more.
    png_set_compression_level(png_, Z_BEST_SPEED);
    png_write_info(png_, info_);

    WriteLightRows(kQuietZoneRows);
    for (int y = 0; y < symbol_.width; ++y) WriteModuleRow(symbol_.data + y * symbol_.width);
    WriteLightRows(kQuietZoneRows);

    png_write_end(png_, info_);
    DestroyWriter();
    return true;
  }

  void WriteLightRows(int count) {
    std::memset(row_, 0xFF, rowBytes_);
    for (int i = 0; i < count; ++i) png_write_row(png_, row_);
  }

  // Bit 1 is light, so the row starts all light (which also sets the padding bits past the last pixel)
  // and each dark module clears its pixels, leftmost pixel in the most significant bit.
  void WriteModuleRow(const unsigned char* modules) {
    std::memset(row_, 0xFF, rowBytes_);
    std::uint32_t pixel = kQuietZoneRows;
    for (int x = 0; x < symbol_.width; ++x) {
      for (int i = 0; i < kQrModulePixels; ++i, ++pixel) {
        if (modules[x] & 1) row_[pixel / 8] &= static_cast<png_byte>(~(0x80u >> (pixel % 8)));
      }
    }
    for (int i = 0; i < kQrModulePixels; ++i) png_write_row(png_, row_);
  }

  void DestroyWriter() {
    if (png_) png_destroy_write_struct(&png_, &info_);
    png_ = nullptr;
    info_ = nullptr;
  }

  static bool Fail(const char* message) {
    std::fputs(message, stderr);
    return false;
  }

  const QRcode& symbol_;
  PngMemorySink& sink_;
  QrMemory& memory_;
  const png_uint_32 side_;
  const std::size_t rowBytes_;
  png_bytep row_ = nullptr;
  png_structp png_ = nullptr;
  png_infop info_ = nullptr;
  png_colorp palette_ = nullptr;
};

}  // namespace

void AppendPngBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* sink = static_cast<PngMemorySink*>(png_get_io_ptr(png));
  QrMemory& memory = MemoryOf(png);
  const std::size_t newSize = std::size_t{sink->size} + length;
  // Exact growth, no spare capacity: the stream is a few hundred bytes in a handful of chunks.
  void* grown = newSize > UINT32_MAX ? nullptr
                : sink->bytes        ? memory.Reallocate(sink->bytes, newSize)
                                     : memory.Allocate(newSize);
  if (!grown) {
    memory.Release(sink->bytes);
    *sink = {};
    png_error(png, "Write Error");  // does not return: lands in the trap of QrPngWrite::WriteImage
  }
  sink->bytes = static_cast<unsigned char*>(grown);
  std::memcpy(sink->bytes + sink->size, data, length);
  sink->size = static_cast<std::uint32_t>(newSize);
}

void FlushPngBytes(png_structp) {}

bool WriteQrPngBytes(const QRcode& symbol, PngMemorySink& sink, QrMemory& memory) {
  sink = {};
  if (QrPngWrite(symbol, sink, memory).Run()) return true;
  memory.Release(sink.bytes);
  sink = {};
  return false;
}

}  // namespace tarvel
