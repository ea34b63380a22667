#include <png.h>

#include <array>
#include <bit>
#include <cstring>
#include <vector>

#include "gfx/ImageDecoder.h"

namespace gfx {

bool IsPng(const std::uint8_t* data, std::size_t size) { return size >= 8 && png_sig_cmp(data, 0, 8) == 0; }

namespace {

struct MemoryReader {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t position;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t length) {
  auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
  if (length > reader->size - reader->position) png_error(png, "truncated PNG data");
  std::memcpy(out, reader->data + reader->position, length);
  reader->position += length;
}

// Errors end in libpng's longjmp back to the setjmp below. Each function keeps only trivially
// destructible locals between its setjmp and any libpng call, so the jump skips no destructor.
// libpng's own handler would print every error and warning on standard error: ours keeps the error
// as the reason the image was refused, and drops warnings.
[[noreturn]] void KeepError(png_structp png, png_const_charp message) {
  DecodeProblem() = message != nullptr ? message : "corrupt PNG data";
  png_longjmp(png, 1);
}
void IgnoreWarning(png_structp, png_const_charp) {}

// Premultiplied ARGB32 words of a palette (PLTE with its tRNS alphas), indexed by pixel value.
using PaletteWords = std::array<std::uint32_t, 256>;

PaletteWords PaletteOf(png_structp png, png_infop info) {
  PaletteWords words{};
  png_colorp colours = nullptr;
  int count = 0;
  png_get_PLTE(png, info, &colours, &count);
  png_bytep alphas = nullptr;
  int alphaCount = 0;
  png_get_tRNS(png, info, &alphas, &alphaCount, nullptr);
  for (int i = 0; i < count && i < 256; ++i) {
    const std::uint32_t alpha = i < alphaCount ? alphas[i] : 255;
    auto premultiply = [alpha](std::uint32_t c) { return (c * alpha + 127) / 255; };
    words[static_cast<std::size_t>(i)] = alpha << 24 | premultiply(colours[i].red) << 16 |
                                         premultiply(colours[i].green) << 8 | premultiply(colours[i].blue);
  }
  return words;
}

// Reads the header and sets the transformations. Palette images (QR codes among them) are read as one
// index byte a pixel and mapped through their palette, which costs far less than libpng's expansion;
// every other colour type and bit depth (grey, 16-bit, alpha, interlaced) becomes 8-bit BGRA: the byte
// order of a Cairo ARGB32 pixel on this little-endian target, so rows decode straight into the surface.
bool ReadHeader(png_structp png, png_infop info, png_uint_32* width, png_uint_32* height, bool* hasAlpha,
                bool* paletted) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_info(png, info);
  *width = png_get_image_width(png, info);
  *height = png_get_image_height(png, info);
  const int colourType = png_get_color_type(png, info);
  *hasAlpha = (colourType & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(png, info, PNG_INFO_tRNS) != 0;
  *paletted = colourType == PNG_COLOR_TYPE_PALETTE && png_get_valid(png, info, PNG_INFO_PLTE) != 0;
  if (*paletted) {
    png_set_packing(png);
  } else {
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_bgr(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  }
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  const png_size_t pixelBytes = *paletted ? 1 : 4;
  return png_get_rowbytes(png, info) == static_cast<png_size_t>(*width) * pixelBytes;
}

bool ReadRows(png_structp png, png_infop info, png_bytepp rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_image(png, rows);
  png_read_end(png, info);
  return true;
}

}  // namespace

std::unique_ptr<Bitmap> DecodePng(const std::uint8_t* data, std::size_t size) {
  static_assert(std::endian::native == std::endian::little,
                "BGRA bytes are ARGB32 words only on little-endian");
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, KeepError, IgnoreWarning);
  if (!png) return nullptr;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return nullptr;
  }
  MemoryReader reader{data, size, 0};
  png_set_read_fn(png, &reader, ReadFromMemory);
  png_set_user_limits(png, kMaxImageSide, kMaxImageSide);

  std::unique_ptr<Bitmap> bitmap;
  png_uint_32 width = 0;
  png_uint_32 height = 0;
  bool hasAlpha = false;
  bool paletted = false;
  PixelCharge charge;
  if (ReadHeader(png, info, &width, &height, &hasAlpha, &paletted) && width > 0 && height > 0 &&
      ChargeFor(charge, std::size_t{width} * std::size_t{height})) {
    bitmap = std::make_unique<Bitmap>(Size{static_cast<int>(width), static_cast<int>(height)});
    bitmap->HoldCharge(std::move(charge));
    Surface& surface = bitmap->Frame(0);
    std::uint8_t* pixels = surface.Data();
    const std::ptrdiff_t stride = surface.Stride();
    // A paletted image decodes its index bytes into the first quarter of each surface row, which the
    // palette mapping then widens from the right end, so no index is overwritten before it is read.
    std::vector<png_bytep> rows(height);
    for (png_uint_32 y = 0; y < height; ++y) rows[y] = pixels + stride * y;
    if (ReadRows(png, info, rows.data())) {
      if (paletted) {
        const PaletteWords palette = PaletteOf(png, info);
        for (png_uint_32 y = 0; y < height; ++y) {
          for (png_uint_32 x = width; x-- > 0;) {
            std::memcpy(rows[y] + x * 4, &palette[rows[y][x]], sizeof(std::uint32_t));
          }
        }
      } else if (hasAlpha) {
        PremultiplyInPlace(surface);
      }
      surface.MarkDirty();
    } else {
      bitmap.reset();
    }
  }
  png_destroy_read_struct(&png, &info, nullptr);
  return bitmap;
}

void PremultiplyInPlace(Surface& surface) {
  for (int y = 0; y < surface.Height(); ++y) {
    std::uint8_t* row = surface.Data() + static_cast<std::ptrdiff_t>(y) * surface.Stride();
    for (int x = 0; x < surface.Width(); ++x) {
      std::uint32_t pixel;
      std::memcpy(&pixel, row + x * 4, sizeof pixel);
      const std::uint32_t alpha = pixel >> 24;
      if (alpha == 255) continue;
      auto premultiply = [alpha](std::uint32_t c) { return (c * alpha + 127) / 255; };
      pixel = alpha << 24 | premultiply(pixel >> 16 & 0xFF) << 16 | premultiply(pixel >> 8 & 0xFF) << 8 |
              premultiply(pixel & 0xFF);
      std::memcpy(row + x * 4, &pixel, sizeof pixel);
    }
  }
  surface.MarkDirty();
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
