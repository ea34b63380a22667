#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gfx/Colour.h"
#include "gfx/Rect.h"

using cairo_surface_t = struct _cairo_surface;

namespace gfx {

// An off-screen picture: a Cairo ARGB32 image surface (premultiplied alpha), transparent when made.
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

  // Takes over a Cairo image surface of format ARGB32 (one reference is taken over). Null when the
  // surface is null, broken or of another format.
  static std::unique_ptr<Surface> Adopt(cairo_surface_t* surface);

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

  // Direct pixel access: rows of Stride() bytes, premultiplied ARGB in native-endian 32-bit words.
  // Call MarkDirty after writing through Data so Cairo drops what it cached.
  std::uint8_t* Data();
  const std::uint8_t* Data() const;
  int Stride() const;
  void MarkDirty();

  cairo_surface_t* Native() const { return surface_; }

 private:
  explicit Surface(cairo_surface_t* adopted);

  cairo_surface_t* surface_ = nullptr;
  Size size_;
};

}  // namespace gfx
