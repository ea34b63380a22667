#pragma once

#include <memory>
#include <string>

#include "gfx/Bitmap.h"
#include "gfx/Font.h"

namespace tarvel::host {

// The fonts and images the host hands the module, made as a host of this system makes them and owned
// by the host for the run: on Linux our own gfx::Font and gfx::Bitmap; on Windows an HFONT for a GDI
// font key, a GDI+ font for a GDI+ key and GDI+ bitmaps decoded by GDI+ (host/posix/, host/win32/).
class HostResources {
 public:
  // The family every host font has (the transcript names it).
  static constexpr const char* kFontFamily = gfx::Font::kDefaultFamily;

  HostResources();
  ~HostResources();
  HostResources(const HostResources&) = delete;
  HostResources& operator=(const HostResources&) = delete;

  // A font of `pixelSize` pixels, a GDI+ font when `gdiplus`, else a GDI font.
  gfx::Font* MakeFont(int pixelSize, gfx::FontWeight weight, bool gdiplus);
  // The theme image at `file`, as the host's table holds it; null when it cannot be read.
  gfx::Bitmap* ReadImage(const std::string& file);

 private:
  struct Owned;
  std::unique_ptr<Owned> owned_;
};

}  // namespace tarvel::host
