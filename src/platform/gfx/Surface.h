#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gfx/Colour.h"
#include "gfx/Rect.h"

namespace gfx {

namespace detail {
struct NativeAccess;
}  // namespace detail

// An off-screen picture of 32-bit premultiplied ARGB pixels (a Cairo ARGB32 image on Linux, the memory of a
// GDI+ PixelFormat32bppPARGB bitmap on Windows), transparent when made.
// Windows keep one as their backing surface, the screen is one, and every frame of a Bitmap is one.
// Movable, not copyable (Clone copies the pixels). Drawing goes through a gfx::Canvas.
class Surface {
 public:
  explicit Surface(Size size);
  Surface(int width, int height) : Surface(Size{width, height}) {}
  ~Surface();
  Surface(Surface&& other) noexcept;
  Surface& operator=(Surface&& other) noexcept;
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;

  int Width() const { return size_.width; }
  int Height() const { return size_.height; }
  Size GetSize() const { return size_; }
  Rect Bounds() const { return Rect::FromSize(size_); }
  std::unique_ptr<Surface> Clone() const;
  // A new surface with the pixels of `part` (clipped to the bounds).
  std::unique_ptr<Surface> Copy(const Rect& part) const;

  // The colour at a pixel as 0xAARRGGBB, not premultiplied; 0 outside the surface.
  std::uint32_t PixelAt(int x, int y) const;
  std::uint32_t PixelAt(Point p) const { return PixelAt(p.x, p.y); }
  // Replaces every pixel (alpha included) with the colour.
  void Clear(Colour colour = Colour::Transparent());

  // PNG (8-bit RGBA, straight alpha). WritePng is false when the file cannot be written; EncodePng is
  // empty on failure.
  bool WritePng(const std::string& utf8Path) const;
  std::vector<std::uint8_t> EncodePng() const;

  // Direct pixel access: rows of Stride() bytes, top-down, premultiplied ARGB in native-endian 32-bit
  // words. Call MarkDirty after writing through Data so the back end drops what it cached.
  std::uint8_t* Data();
  const std::uint8_t* Data() const;
  int Stride() const;
  void MarkDirty();

 private:
  friend struct detail::NativeAccess;
  struct Impl;  // the back end's image
  explicit Surface(std::unique_ptr<Impl> impl);

  std::unique_ptr<Impl> impl_;
  Size size_;
};

}  // namespace gfx
