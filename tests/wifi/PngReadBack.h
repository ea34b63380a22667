#pragma once

#include <png.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace tarvel::testing {

// What libpng reads back from a PNG held in memory: the header, the PLTE, tRNS and pHYs chunks, and the
// rows exactly as stored (no transformations).
struct PngReadBack {
  png_uint_32 width = 0, height = 0;
  int bitDepth = 0, colourType = 0, interlace = 0, compression = 0, filter = 0;
  std::vector<png_color> palette;
  std::vector<png_byte> alpha;  // tRNS entries
  bool hasTrns = false;
  bool hasPhys = false;
  png_uint_32 physX = 0, physY = 0;
  int physUnit = -1;
  std::size_t rowBytes = 0;
  std::vector<std::vector<png_byte>> rows;

  // Palette index of a pixel of a one-bit image (leftmost pixel in the most significant bit).
  int Index(png_uint_32 x, png_uint_32 y) const { return (rows[y][x / 8] >> (7 - x % 8)) & 1; }
};

std::optional<PngReadBack> ReadPng(const unsigned char* bytes, std::size_t size);

}  // namespace tarvel::testing
