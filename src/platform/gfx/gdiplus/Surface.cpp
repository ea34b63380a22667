/*
 * Keeps an image as premultiplied 32-bit pixels in memory of its own and lends that memory to GDI+
 * or writes it out as PNG. A surface that is refused or cannot be allocated keeps an empty size,
 * which the PNG writers and WrapSurface test before they touch the pixels. Both PNG paths share
 * the same header and a converted copy of the pixels.
 */
#include "gfx/Surface.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>
#include <new>
#include <utility>

#include "gfx/Utf.h"
#include "gfx/gdiplus/Native.h"

namespace gfx {
namespace {

// Larger surfaces are made empty, which keeps every operation harmless (as Cairo does).
constexpr int kMaxSide = 32767;
// The side limit alone would allow about 2^30 pixels; this one stops at 2^28, which is 1 GiB at
// four bytes each.
constexpr std::size_t kMaxPixels = std::size_t{1} << 28;

// Adding 127 before the division rounds to the nearest value: red 200 at alpha 128 gives (25600 +
// 127) / 255 = 100. Full red at full alpha gives 255 again, so no channel spills into its
// neighbour.
std::uint32_t Premultiplied(Colour colour) {
  const std::uint32_t alpha = colour.Alpha();
  auto premultiply = [alpha](std::uint32_t c) { return (c * alpha + 127) / 255; };
  return alpha << 24 | premultiply(colour.Red()) << 16 | premultiply(colour.Green()) << 8 |
         premultiply(colour.Blue());
}

// The pixels as straight-alpha RGBA bytes, as PNG stores them.
std::vector<std::uint8_t> StraightRgba(const Surface& surface) {
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(surface.Width()) * surface.Height() * 4);
  std::uint8_t* out = rgba.data();
  for (int y = 0; y < surface.Height(); ++y) {
    for (int x = 0; x < surface.Width(); ++x, out += 4) {
      // The word holds alpha in its top byte, then red, green and blue, while the output wants red
      // first and alpha last: 0x80FF0000 becomes FF 00 00 80.
      const std::uint32_t pixel = surface.PixelAt(x, y);
      out[0] = static_cast<std::uint8_t>(pixel >> 16);
      out[1] = static_cast<std::uint8_t>(pixel >> 8);
      out[2] = static_cast<std::uint8_t>(pixel);
      out[3] = static_cast<std::uint8_t>(pixel >> 24);
    }
  }
  return rgba;
}

png_image PngImageOf(const Surface& surface) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(surface.Width());
  image.height = static_cast<png_uint_32>(surface.Height());
  image.format = PNG_FORMAT_RGBA;
  return image;
}

}  // namespace

// The pixels in memory of our own: top-down rows without padding, the layout of a GDI+
// PixelFormat32bppPARGB bitmap and of a top-down 32-bit DIB.
struct Surface::Impl {
  std::vector<std::uint32_t> pixels;
};

Surface::Surface(Size size) : Surface(std::make_unique<Impl>()) {
  if (size.width <= 0 || size.height <= 0 || size.width > kMaxSide || size.height > kMaxSide ||
      static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height) > kMaxPixels) {
    return;
  }
  try {
    // The size is set only after the allocation succeeds, so a surface never reports pixels it
    // does not have.
    impl_->pixels.assign(static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height), 0);
    size_ = size;
  } catch (const std::bad_alloc&) {
    impl_->pixels.clear();
  }
}

Surface::Surface(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

Surface::~Surface() = default;

// The source is left with an empty size as well as without its pixels, so its PNG writers return
// early.
Surface::Surface(Surface&& other) noexcept
    : impl_(std::move(other.impl_)), size_(std::exchange(other.size_, Size{})) {}

Surface& Surface::operator=(Surface&& other) noexcept {
  if (this != &other) {
    impl_ = std::move(other.impl_);
    size_ = std::exchange(other.size_, Size{});
  }
  return *this;
}

// Replaces the pixels without blending, so a transparent colour erases what was there.
void Surface::Clear(Colour colour) {
  std::fill(impl_->pixels.begin(), impl_->pixels.end(), Premultiplied(colour));
}

bool Surface::WritePng(const std::string& utf8Path) const {
  if (size_.IsEmpty()) return false;
  const std::u16string wide = ToUtf16(utf8Path);
  FILE* file = _wfopen(reinterpret_cast<const wchar_t*>(wide.c_str()), L"wb");
  if (!file) return false;
  png_image image = PngImageOf(*this);
  const std::vector<std::uint8_t> rgba = StraightRgba(*this);
  // A row stride of 0 tells libpng that the rows are packed, as StraightRgba makes them.
  const bool written = png_image_write_to_stdio(&image, file, 0, rgba.data(), 0, nullptr) != 0;
  png_image_free(&image);
  // Buffered bytes may reach the disk only on closing, so a failed close counts as a failed write
  // and the partial file is removed.
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed) _wremove(reinterpret_cast<const wchar_t*>(wide.c_str()));
  return written && closed;
}

std::vector<std::uint8_t> Surface::EncodePng() const {
  std::vector<std::uint8_t> png;
  if (size_.IsEmpty()) return png;
  png_image image = PngImageOf(*this);
  const std::vector<std::uint8_t> rgba = StraightRgba(*this);
  png_alloc_size_t bytes = 0;
  // The first call measures, the second writes.
  if (png_image_write_to_memory(&image, nullptr, &bytes, 0, rgba.data(), 0, nullptr) && bytes > 0) {
    png.resize(bytes);
    // On failure the length drops to 0, so the resize below returns an empty vector rather than a
    // broken PNG.
    if (!png_image_write_to_memory(&image, png.data(), &bytes, 0, rgba.data(), 0, nullptr)) bytes = 0;
    png.resize(bytes);
  }
  png_image_free(&image);
  return png;
}

std::uint8_t* Surface::Data() { return reinterpret_cast<std::uint8_t*>(impl_->pixels.data()); }

const std::uint8_t* Surface::Data() const {
  return reinterpret_cast<const std::uint8_t*>(impl_->pixels.data());
}

int Surface::Stride() const { return size_.width * 4; }

// GDI+ reads the pixels where they are: nothing is cached.
void Surface::MarkDirty() {}

namespace gdiplus {

std::unique_ptr<Gdiplus::Bitmap> WrapSurface(const Surface& surface) {
  if (surface.GetSize().IsEmpty()) return nullptr;
  EnsureStarted();
  // GDI+ only reads through a bitmap we draw from; the canvas writes through the one it makes.
  auto* pixels = const_cast<std::uint8_t*>(surface.Data());
  // The positive stride tells GDI+ that the first row in memory is the top one.
  auto bitmap = std::make_unique<Gdiplus::Bitmap>(surface.Width(), surface.Height(), surface.Stride(),
                                                  PixelFormat32bppPARGB, pixels);
  if (bitmap->GetLastStatus() != Gdiplus::Ok) return nullptr;
  return bitmap;
}

}  // namespace gdiplus

}  // namespace gfx
