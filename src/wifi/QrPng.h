#pragma once

// The PNG of a QR symbol: a one-bit paletted image written by libpng into memory.

#include <png.h>
#include <qrencode.h>

#include <cstddef>
#include <cstdint>

namespace tarvel {

// Where the PNG writer takes its memory from: its own blocks (row buffer, palette, the sink's bytes) and
// libpng's structures. The default is the C heap; tests substitute an allocator that fails on purpose to
// reach every failure exit of the writer.
class QrMemory {
 public:
  virtual ~QrMemory() = default;
  virtual void* Allocate(std::size_t size);
  virtual void* Reallocate(void* block, std::size_t size);
  virtual void Release(void* block);

  static QrMemory& Default();
};

// The destination of the PNG stream: `bytes` is exactly `size` bytes long, null while empty.
struct PngMemorySink {
  unsigned char* bytes = nullptr;
  std::uint32_t size = 0;
};

// Image geometry of a symbol `moduleWidth` modules wide: 3 x 3 pixels a module and a light quiet zone of
// 4 modules on each side.
constexpr int kQrModulePixels = 3;
constexpr int kQrQuietZoneModules = 4;
constexpr std::uint32_t QrImageSide(int moduleWidth) {
  return static_cast<std::uint32_t>((moduleWidth + 2 * kQrQuietZoneModules) * kQrModulePixels);
}
constexpr std::size_t QrRowBytes(std::uint32_t side) { return (side + 7) / 8; }

// Writes the symbol as a PNG into the sink. On success the caller releases sink.bytes with
// memory.Release; on failure the sink is empty, nothing is held and the reason is on standard error.
bool WriteQrPngBytes(const QRcode& symbol, PngMemorySink& sink, QrMemory& memory = QrMemory::Default());

// The write and flush functions registered with libpng: the io pointer is the PngMemorySink and the mem
// pointer the QrMemory of the write.
void AppendPngBytes(png_structp png, png_bytep data, png_size_t length);
void FlushPngBytes(png_structp png);

}  // namespace tarvel
