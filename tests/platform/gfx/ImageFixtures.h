#pragma once

// Images made by the tests themselves, through the encoders of libpng and giflib.

#include <gif_lib.h>
#include <png.h>

#include <csetjmp>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace fixtures {

using Bytes = std::vector<std::uint8_t>;

// A paletted PNG of 1 bit a pixel: index 0 is transparent white (tRNS), index 1 opaque black.
// `bits` holds one 0/1 value per pixel, row by row.
inline Bytes OneBitPalettedPng(int width, int height, const std::vector<int>& bits) {
  Bytes out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  png_set_write_fn(
      png, &out,
      [](png_structp p, png_bytep data, png_size_t length) {
        auto* bytes = static_cast<Bytes*>(png_get_io_ptr(p));
        bytes->insert(bytes->end(), data, data + length);
      },
      nullptr);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 1,
               PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_color palette[2] = {{0xFF, 0xFF, 0xFF}, {0, 0, 0}};
  png_set_PLTE(png, info, palette, 2);
  png_byte alpha[1] = {0};
  png_set_tRNS(png, info, alpha, 1, nullptr);
  png_write_info(png, info);
  std::vector<png_byte> row(static_cast<std::size_t>((width + 7) / 8));
  for (int y = 0; y < height; ++y) {
    std::fill(row.begin(), row.end(), 0);
    for (int x = 0; x < width; ++x) {
      if (bits[static_cast<std::size_t>(y * width + x)])
        row[static_cast<std::size_t>(x / 8)] |= 0x80 >> (x % 8);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

struct GifFrame {
  int left, top, width, height;
  std::vector<std::uint8_t> indices;  // width x height palette indices
  int disposal;  // DISPOSAL_UNSPECIFIED, DISPOSE_DO_NOT, DISPOSE_BACKGROUND, DISPOSE_PREVIOUS
  int delayCentiseconds;
  int transparentIndex = NO_TRANSPARENT_COLOR;
  bool interlaced = false;  // rows stored in the four passes of GIF interlacing
};

// The order in which an interlaced GIF stores the rows of an image of that height.
inline std::vector<int> InterlacedRowOrder(int height) {
  std::vector<int> rows;
  const int starts[] = {0, 4, 2, 1};
  const int steps[] = {8, 8, 4, 2};
  for (int pass = 0; pass < 4; ++pass) {
    for (int y = starts[pass]; y < height; y += steps[pass]) rows.push_back(y);
  }
  return rows;
}

// An animated GIF89a with a global palette.
inline Bytes AnimatedGif(int width, int height, const std::vector<GifColorType>& palette,
                         const std::vector<GifFrame>& frames) {
  Bytes out;
  int error = 0;
  GifFileType* gif = EGifOpen(
      &out,
      [](GifFileType* file, const GifByteType* data, int length) {
        auto* bytes = static_cast<Bytes*>(file->UserData);
        bytes->insert(bytes->end(), data, data + length);
        return length;
      },
      &error);
  if (!gif) return {};
  EGifSetGifVersion(gif, true);
  ColorMapObject* map = GifMakeMapObject(static_cast<int>(palette.size()), palette.data());
  bool ok = EGifPutScreenDesc(gif, width, height, 8, 0, map) == GIF_OK;
  for (const GifFrame& frame : frames) {
    GraphicsControlBlock gcb{};
    gcb.DisposalMode = frame.disposal;
    gcb.DelayTime = frame.delayCentiseconds;
    gcb.TransparentColor = frame.transparentIndex;
    GifByteType extension[4];
    const std::size_t length = EGifGCBToExtension(&gcb, extension);
    ok = ok && EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension) == GIF_OK;
    ok = ok && EGifPutImageDesc(gif, frame.left, frame.top, frame.width, frame.height, frame.interlaced,
                                nullptr) == GIF_OK;
    std::vector<int> order(static_cast<std::size_t>(frame.height));
    for (int y = 0; y < frame.height; ++y) order[static_cast<std::size_t>(y)] = y;
    if (frame.interlaced) order = InterlacedRowOrder(frame.height);
    std::vector<GifPixelType> row(static_cast<std::size_t>(frame.width));
    for (int y : order) {
      std::memcpy(row.data(), frame.indices.data() + static_cast<std::size_t>(y) * frame.width, row.size());
      ok = ok && EGifPutLine(gif, row.data(), frame.width) == GIF_OK;
    }
  }
  ok = EGifCloseFile(gif, &error) == GIF_OK && ok;
  GifFreeMapObject(map);
  if (!ok) return {};
  return out;
}

}  // namespace fixtures
