#pragma once

// Images made by the tests themselves: PNG through libpng's encoder, GIF through the small writer below
// (giflib is not there on every platform the tests run on).

#include <png.h>

#include <algorithm>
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

// GIF disposal methods (the graphic control extension's values) and "no transparent colour".
constexpr int kDisposalUnspecified = 0;
constexpr int kDisposeDoNot = 1;
constexpr int kDisposeBackground = 2;
constexpr int kDisposePrevious = 3;
constexpr int kNoTransparentColour = -1;

struct GifColour {
  std::uint8_t Red, Green, Blue;
};

struct GifFrame {
  int left, top, width, height;
  std::vector<std::uint8_t> indices;  // width x height palette indices
  int disposal;  // kDisposalUnspecified, kDisposeDoNot, kDisposeBackground, kDisposePrevious
  int delayCentiseconds;
  int transparentIndex = kNoTransparentColour;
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

// The LZW data of a GIF image without compression: 9-bit codes of the indices themselves, with a clear
// code often enough that the decoder's table never widens the codes.
inline void PutUncompressedLzw(Bytes& out, const std::vector<std::uint8_t>& indices) {
  constexpr int kMinCodeSize = 8;
  constexpr unsigned kClear = 1u << kMinCodeSize;
  constexpr unsigned kEnd = kClear + 1;
  constexpr std::size_t kCodesPerClear = (1u << kMinCodeSize) - 2;
  Bytes packed;
  std::uint32_t bits = 0;
  int count = 0;
  auto put = [&](unsigned code) {
    bits |= code << count;
    count += kMinCodeSize + 1;
    while (count >= 8) {
      packed.push_back(static_cast<std::uint8_t>(bits & 0xFF));
      bits >>= 8;
      count -= 8;
    }
  };
  for (std::size_t i = 0; i < indices.size(); ++i) {
    if (i % kCodesPerClear == 0) put(kClear);
    put(indices[i]);
  }
  put(kEnd);
  if (count > 0) packed.push_back(static_cast<std::uint8_t>(bits & 0xFF));
  out.push_back(kMinCodeSize);
  for (std::size_t at = 0; at < packed.size(); at += 255) {
    const std::size_t length = std::min<std::size_t>(255, packed.size() - at);
    out.push_back(static_cast<std::uint8_t>(length));
    out.insert(out.end(), packed.begin() + static_cast<std::ptrdiff_t>(at),
               packed.begin() + static_cast<std::ptrdiff_t>(at + length));
  }
  out.push_back(0);
}

// An animated GIF89a with a global palette (at most 256 colours).
inline Bytes AnimatedGif(int width, int height, const std::vector<GifColour>& palette,
                         const std::vector<GifFrame>& frames) {
  if (palette.empty() || palette.size() > 256) return {};
  Bytes out = {'G', 'I', 'F', '8', '9', 'a'};
  auto put16 = [&](int v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
  };
  int tableBits = 1;
  while ((1u << tableBits) < palette.size()) ++tableBits;
  put16(width);
  put16(height);
  out.insert(out.end(), {static_cast<std::uint8_t>(0xF0 | (tableBits - 1)), 0, 0});
  for (std::size_t i = 0; i < (std::size_t{1} << tableBits); ++i) {
    const GifColour colour = i < palette.size() ? palette[i] : GifColour{0, 0, 0};
    out.insert(out.end(), {colour.Red, colour.Green, colour.Blue});
  }
  for (const GifFrame& frame : frames) {
    const bool transparent = frame.transparentIndex >= 0;
    out.insert(out.end(), {0x21, 0xF9, 0x04,
                           static_cast<std::uint8_t>((frame.disposal & 7) << 2 | (transparent ? 1 : 0))});
    put16(frame.delayCentiseconds);
    out.insert(out.end(), {static_cast<std::uint8_t>(transparent ? frame.transparentIndex : 0), 0});
    out.push_back(0x2C);
    put16(frame.left);
    put16(frame.top);
    put16(frame.width);
    put16(frame.height);
    out.push_back(frame.interlaced ? 0x40 : 0);
    std::vector<int> order(static_cast<std::size_t>(frame.height));
    for (int y = 0; y < frame.height; ++y) order[static_cast<std::size_t>(y)] = y;
    if (frame.interlaced) order = InterlacedRowOrder(frame.height);
    std::vector<std::uint8_t> stored;
    stored.reserve(frame.indices.size());
    for (int y : order) {
      const auto row = frame.indices.begin() + static_cast<std::ptrdiff_t>(y) * frame.width;
      stored.insert(stored.end(), row, row + frame.width);
    }
    PutUncompressedLzw(out, stored);
  }
  out.push_back(0x3B);
  return out;
}

}  // namespace fixtures
