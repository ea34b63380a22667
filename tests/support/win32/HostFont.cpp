#include "support/HostFont.h"

#include "gfx/gdiplus/HostInterop.h"

namespace tarvel::test {

// As a Windows host answers: an HFONT for a GDI key, a GDI+ font for a GDI+ key.
HostFont::HostFont(const gfx::Font& font, bool gdiplus) : gdiplus_(gdiplus) {
  if (gdiplus) {
    answer_ = gfx::gdiplus::AsFont(
        gfx::gdiplus::CreateHostGdiplusFont(font.Family(), font.PixelSize(), font.Weight()).release());
  } else {
    answer_ =
        gfx::gdiplus::AsFont(gfx::gdiplus::CreateHostGdiFont(font.Family(), font.PixelSize(), font.Weight()));
  }
}

HostFont::~HostFont() {
  if (gdiplus_) {
    delete reinterpret_cast<Gdiplus::Font*>(answer_);
  } else {
    DeleteObject(reinterpret_cast<HFONT>(answer_));
  }
}

}  // namespace tarvel::test
