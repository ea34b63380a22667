#pragma once

// The GDI+ objects behind the drawing types (internal to the Windows back end and its window system).

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// windows.h first: the GDI+ headers build on its types.
#include <gdiplus.h>
// user32's DrawText macro would rename Canvas::DrawText.
#undef DrawText

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "gfx/Bitmap.h"
#include "gfx/Canvas.h"
#include "gfx/Font.h"
#include "gfx/Surface.h"
#include "gfx/Text.h"

namespace gfx {

namespace gdiplus {

// Starts GDI+ for the process the first time it is called; later calls return at once. Drawing calls
// it, never DllMain or a static initialiser, so tarvel.dll starts GDI+ only on the window thread's
// first paint or decode. GDI+ stays started until the process ends (docs/drawing-windows.md).
void EnsureStarted();

// A GDI+ bitmap over the surface's pixels (no copy): PixelFormat32bppPARGB, valid while the surface
// lives. Null for an empty surface.
std::unique_ptr<Gdiplus::Bitmap> WrapSurface(const Surface& surface);

// The font to draw and measure with, whatever the pointer behind `font` is: one of our own fonts, a
// host's HFONT (converted once through its LOGFONT) or a host's GDI+ font. Valid while `font` lives
// (a converted HFONT: while the handle keeps the same LOGFONT).
const Gdiplus::Font& FontOf(const Font& font);

// The GDI+ image a bitmap is: our own bitmaps hold one over their current frame, and a host's
// Gdiplus::Bitmap passed on as a gfx::Bitmap is one already.
Gdiplus::Image& ImageOf(const Bitmap& bitmap);

// A stream over a copy of the bytes (GDI+ reads an image from its stream for as long as the image
// lives); released by the caller. Null when memory runs out.
IStream* StreamOver(const void* data, std::size_t size);

// UTF-16 text as GDI+ takes it; unpaired surrogates become U+FFFD.
std::wstring WideText(std::u16string_view text);

}  // namespace gdiplus

namespace detail {

// The one friend of the drawing types that reaches their back-end state.
struct NativeAccess {
  static Gdiplus::Graphics& GraphicsOf(Canvas& canvas);
  static bool IsOwn(const Bitmap& bitmap);
  static void Wrap(Bitmap& bitmap);
  static void Unwrap(Bitmap& bitmap);
  static const Gdiplus::Font& FontOf(const Font& font);
};

}  // namespace detail

}  // namespace gfx
