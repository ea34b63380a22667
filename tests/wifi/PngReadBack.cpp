#include "PngReadBack.h"

#include <csetjmp>
#include <cstring>

namespace tarvel::testing {
namespace {

struct Source {
  const unsigned char* bytes;
  std::size_t size;
  std::size_t offset = 0;
};

void ReadBytes(png_structp png, png_bytep out, png_size_t length) {
  auto* source = static_cast<Source*>(png_get_io_ptr(png));
  if (length > source->size - source->offset) png_error(png, "read past the end");
  std::memcpy(out, source->bytes + source->offset, length);
  source->offset += length;
}

// png_read_row keeps the caller's bits past the last pixel, so the rows as stored (padding bits included)
// are taken from a user transform, which sees each unfiltered row whole.
void KeepStoredRow(png_structp png, png_row_infop info, png_bytep data) {
  auto* rows = static_cast<std::vector<std::vector<png_byte>>*>(png_get_user_transform_ptr(png));
  rows->emplace_back(data, data + info->rowbytes);
}

// Fills `out` from the stream. The error trap returns into this frame, so it holds nothing with a
// destructor: the row buffer comes from the caller.
bool ReadInto(png_structp png, png_infop info, PngReadBack& out, std::vector<png_byte>& row) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_info(png, info);
  png_get_IHDR(png, info, &out.width, &out.height, &out.bitDepth, &out.colourType, &out.interlace,
               &out.compression, &out.filter);
  png_colorp palette = nullptr;
  int entries = 0;
  if (png_get_PLTE(png, info, &palette, &entries)) out.palette.assign(palette, palette + entries);
  png_bytep alpha = nullptr;
  int alphaCount = 0;
  if (png_get_tRNS(png, info, &alpha, &alphaCount, nullptr)) {
    out.hasTrns = true;
    out.alpha.assign(alpha, alpha + alphaCount);
  }
  out.hasPhys = png_get_pHYs(png, info, &out.physX, &out.physY, &out.physUnit) != 0;
  out.rowBytes = png_get_rowbytes(png, info);
  png_set_read_user_transform_fn(png, KeepStoredRow);
  png_set_user_transform_info(png, &out.rows, 0, 0);
  row.resize(out.rowBytes);
  for (png_uint_32 y = 0; y < out.height; ++y) png_read_row(png, row.data(), nullptr);
  png_read_end(png, nullptr);
  return true;
}

}  // namespace

std::optional<PngReadBack> ReadPng(const unsigned char* bytes, std::size_t size) {
  if (size < 8 || png_sig_cmp(bytes, 0, 8) != 0) return std::nullopt;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  std::optional<PngReadBack> result;
  if (info) {
    Source source{bytes, size};
    png_set_read_fn(png, &source, ReadBytes);
    std::vector<png_byte> row;
    result.emplace();
    if (!ReadInto(png, info, *result, row)) result.reset();
  }
  png_destroy_read_struct(&png, &info, nullptr);
  return result;
}

}  // namespace tarvel::testing
