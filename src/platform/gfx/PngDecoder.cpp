#include <png.h>

#include <cstring>
#include <vector>

#include "gfx/ImageDecoder.h"

namespace gfx {

bool IsPng(const std::uint8_t* data, std::size_t size) { return size >= 8 && png_sig_cmp(data, 0, 8) == 0; }

// libpng's simplified API converts every colour type and bit depth (palettes with tRNS, grey, 16-bit)
// to 8-bit RGBA, and traps libpng's errors (its setjmp) itself: a failure comes back as a zero result.
std::unique_ptr<Bitmap> DecodePng(const std::uint8_t* data, std::size_t size) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, data, size)) return nullptr;
  if (image.width == 0 || image.height == 0 || image.width > kMaxImageSide || image.height > kMaxImageSide) {
    png_image_free(&image);
    return nullptr;
  }
  image.format = PNG_FORMAT_RGBA;
  const std::size_t rowBytes = PNG_IMAGE_ROW_STRIDE(image);
  std::vector<std::uint8_t> pixels(PNG_IMAGE_BUFFER_SIZE(image, rowBytes));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), static_cast<png_int_32>(rowBytes), nullptr)) {
    png_image_free(&image);
    return nullptr;
  }
  auto bitmap = std::make_unique<Bitmap>(Size{static_cast<int>(image.width), static_cast<int>(image.height)});
  StoreRgba(bitmap->Frame(0), pixels.data(), rowBytes);
  return bitmap;
}

void StoreRgba(Surface& surface, const std::uint8_t* rgba, std::size_t rowBytes) {
  std::uint8_t* out = surface.Data();
  for (int y = 0; y < surface.Height(); ++y) {
    const std::uint8_t* in = rgba + static_cast<std::size_t>(y) * rowBytes;
    auto* row = out + static_cast<std::ptrdiff_t>(y) * surface.Stride();
    for (int x = 0; x < surface.Width(); ++x, in += 4) {
      const std::uint32_t alpha = in[3];
      std::uint32_t pixel = 0;
      // Opaque pixels, most of any picture, need no premultiplication; transparent ones are all zero.
      if (alpha == 255) {
        pixel = 0xFF000000u | std::uint32_t{in[0]} << 16 | std::uint32_t{in[1]} << 8 | in[2];
      } else if (alpha != 0) {
        auto premultiply = [alpha](std::uint32_t c) { return (c * alpha + 127) / 255; };
        pixel = alpha << 24 | premultiply(in[0]) << 16 | premultiply(in[1]) << 8 | premultiply(in[2]);
      }
      std::memcpy(row + x * 4, &pixel, sizeof pixel);
    }
  }
  surface.MarkDirty();
}

}  // namespace gfx
