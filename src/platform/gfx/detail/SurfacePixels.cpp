// What a Surface does with its pixels through Data() and Stride(), the same for every back end.

#include <algorithm>
#include <cstring>

#include "gfx/Surface.h"

namespace gfx {
namespace {

std::uint32_t Unpremultiply(std::uint32_t pixel) {
  const std::uint32_t alpha = pixel >> 24;
  if (alpha == 0) return 0;
  if (alpha == 0xFF) return pixel;
  auto channel = [&](int shift) {
    const std::uint32_t value = (pixel >> shift) & 0xFF;
    return std::min<std::uint32_t>(0xFF, (value * 0xFF + alpha / 2) / alpha) << shift;
  };
  return alpha << 24 | channel(16) | channel(8) | channel(0);
}

}  // namespace

std::unique_ptr<Surface> Surface::Clone() const { return Copy(Bounds()); }

std::unique_ptr<Surface> Surface::Copy(const Rect& part) const {
  const Rect clipped = part.Intersect(Bounds());
  auto copy = std::make_unique<Surface>(clipped.GetSize());
  // A copy the back end could not make that large stays empty.
  if (clipped.IsEmpty() || copy->GetSize() != clipped.GetSize()) return copy;
  const std::uint8_t* from = Data();
  std::uint8_t* to = copy->Data();
  for (int row = 0; row < clipped.height; ++row) {
    std::memcpy(to + static_cast<std::ptrdiff_t>(row) * copy->Stride(),
                from + static_cast<std::ptrdiff_t>(clipped.y + row) * Stride() + clipped.x * 4,
                static_cast<std::size_t>(clipped.width) * 4);
  }
  copy->MarkDirty();
  return copy;
}

std::uint32_t Surface::PixelAt(int x, int y) const {
  if (!Bounds().Contains(x, y)) return 0;
  std::uint32_t pixel = 0;
  std::memcpy(&pixel, Data() + static_cast<std::ptrdiff_t>(y) * Stride() + x * 4, sizeof pixel);
  return Unpremultiply(pixel);
}

}  // namespace gfx
