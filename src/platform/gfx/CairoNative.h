#pragma once

// The Cairo and Pango objects behind the drawing types, for the Linux back end: the drawing library's
// own sources, the Linux window system's compositor and the theme tools. Nothing portable includes it.

#include <cairo.h>
#include <pango/pango.h>

#include <memory>

#include "gfx/Canvas.h"
#include "gfx/Font.h"
#include "gfx/Surface.h"

namespace gfx {

namespace detail {

// The one friend of the drawing types that reaches their back-end state.
struct NativeAccess {
  static cairo_surface_t* SurfaceOf(const Surface& surface);
  static cairo_t* ContextOf(Canvas& canvas);
  static const PangoFontDescription* DescriptionOf(const Font& font);
  static std::unique_ptr<Surface> Adopt(cairo_surface_t* surface);
};

}  // namespace detail

// The Cairo image surface behind a surface (owned by it).
inline cairo_surface_t* CairoSurface(const Surface& surface) {
  return detail::NativeAccess::SurfaceOf(surface);
}

// The Cairo context of a canvas, for drawing the canvas does not offer (keep save/restore balanced).
inline cairo_t* CairoContext(Canvas& canvas) { return detail::NativeAccess::ContextOf(canvas); }

// The Pango description behind a font (owned by the font; valid while it lives).
inline const PangoFontDescription* PangoDescription(const Font& font) {
  return detail::NativeAccess::DescriptionOf(font);
}

// Takes over a Cairo image surface of format ARGB32 (one reference is taken over). Null when the
// surface is null, broken or of another format.
inline std::unique_ptr<Surface> AdoptCairoSurface(cairo_surface_t* surface) {
  return detail::NativeAccess::Adopt(surface);
}

}  // namespace gfx
