#pragma once

#include "gfx/Font.h"

namespace tarvel::test {

// What a host answers a font key with, owned by the host. On Linux our own font. On Windows what a
// Windows host answers: an HFONT for a GDI font key, a Gdiplus::Font for a GDI+ key (passed on as a
// gfx::Font*, which the drawing back end tells apart from its own fonts).
class HostFont {
 public:
  HostFont(const gfx::Font& font, bool gdiplus);
  ~HostFont();
  HostFont(const HostFont&) = delete;
  HostFont& operator=(const HostFont&) = delete;

  // The pointer the host's answer carries.
  gfx::Font* Answer() const { return answer_; }

 private:
  gfx::Font* answer_ = nullptr;
  [[maybe_unused]] bool gdiplus_;  // which kind of font answer_ is (Windows)
};

}  // namespace tarvel::test
