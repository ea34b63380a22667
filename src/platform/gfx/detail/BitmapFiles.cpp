// Bitmaps from image files, the same for every back end: the bytes are read whole (the path as a wide
// path on Windows) and decoded by Bitmap::FromMemory, the back end's decoder.

#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "gfx/Bitmap.h"
#include "gfx/ImageDecoder.h"
#include "gfx/Utf.h"

namespace gfx {

std::unique_ptr<Bitmap> Bitmap::FromFile(const std::string& utf8Path) {
  std::ifstream in(Utf8Path(utf8Path), std::ios::binary);
  if (!in) return nullptr;
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return nullptr;
  return FromFileBytes(std::string_view(bytes.data(), bytes.size()), utf8Path);
}

std::unique_ptr<Bitmap> Bitmap::FromFileBytes(std::string_view bytes, const std::string& utf8Path) {
  std::unique_ptr<Bitmap> bitmap = FromMemory(bytes.data(), bytes.size());
  // One line per file that is there but cannot be shown; the decoders themselves print nothing.
  if (!bitmap) {
    const std::string& problem = DecodeProblem();
    std::fprintf(stderr, "image %s cannot be decoded: %s\n", utf8Path.c_str(),
                 problem.empty() ? "not a PNG or GIF image, or corrupt" : problem.c_str());
  }
  return bitmap;
}

}  // namespace gfx
