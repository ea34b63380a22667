#pragma once

// A host's resources on Windows, as the module receives them: an HFONT for a GDI font key, a GDI+ font
// for a GDI+ font key, GDI+ bitmaps in the image table. The module passes each on as a gfx::Font* or
// gfx::Bitmap*, and the drawing library treats it as what it is (docs/drawing-windows.md). For the
// tests' fake host and for hosts written with this library.

#include <memory>
#include <string>

#include "gfx/Colour.h"
#include "gfx/Rect.h"
#include "gfx/gdiplus/Native.h"

namespace gfx::gdiplus {

// A GDI font whose characters are `pixelSize` pixels high (a LOGFONT height of -pixelSize). The
// caller deletes it with DeleteObject.
HFONT CreateHostGdiFont(const std::string& family, int pixelSize, FontWeight weight);

// A GDI+ font of `pixelSize` pixels (UnitPixel).
std::unique_ptr<Gdiplus::Font> CreateHostGdiplusFont(const std::string& family, int pixelSize,
                                                     FontWeight weight);

// A GDI+ bitmap of that size in one colour, as a host makes its own.
std::unique_ptr<Gdiplus::Bitmap> CreateHostBitmap(Size size, Colour fill);

// A GDI+ bitmap decoded by GDI+ from the bytes of a PNG or GIF file, as a host loads its own; null when
// GDI+ cannot decode them. GDI+ reads the image from its stream while it lives: the two go together.
class HostImage {
 public:
  static std::unique_ptr<HostImage> Decode(const void* data, std::size_t size);
  ~HostImage();
  HostImage(const HostImage&) = delete;
  HostImage& operator=(const HostImage&) = delete;

  Gdiplus::Bitmap* Get() const { return bitmap_.get(); }

 private:
  HostImage(IStream* stream, std::unique_ptr<Gdiplus::Bitmap> bitmap);
  IStream* stream_;
  std::unique_ptr<Gdiplus::Bitmap> bitmap_;
};

// The pointers as the module sees them, and our bitmaps as a host sees them in its table.
inline Font* AsFont(HFONT font) { return reinterpret_cast<Font*>(font); }
inline Font* AsFont(Gdiplus::Font* font) { return reinterpret_cast<Font*>(font); }
inline Bitmap* AsBitmap(Gdiplus::Bitmap* bitmap) { return reinterpret_cast<Bitmap*>(bitmap); }
inline Gdiplus::Bitmap* AsGdiplusBitmap(Bitmap* bitmap) {
  return &static_cast<Gdiplus::Bitmap&>(ImageOf(*bitmap));
}

}  // namespace gfx::gdiplus
