/*
 * Makes GDI and GDI+ objects as a host would hold them: fonts, plain bitmaps and images decoded
 * from memory. Each path that builds GDI+ objects calls EnsureStarted first, as they need the
 * library running; the GDI font does not. A decoded image owns its bitmap and the stream behind it
 * together.
 */
#include "gfx/gdiplus/HostInterop.h"

#include <algorithm>
#include <cstring>

#include "gfx/Utf.h"

namespace gfx::gdiplus {

HFONT CreateHostGdiFont(const std::string& family, int pixelSize, FontWeight weight) {
  LOGFONTW logfont{};
  // A size of 0 or less becomes 1, because a height of 0 would make GDI pick a default size.
  logfont.lfHeight = -std::max(1, pixelSize);
  logfont.lfWeight = weight == FontWeight::Bold ? FW_BOLD : FW_NORMAL;
  logfont.lfCharSet = DEFAULT_CHARSET;
  logfont.lfQuality = ANTIALIASED_QUALITY;
  const std::wstring name = WideText(ToUtf16(family));
  // The last place is not copied to, so the zero from the cleared struct ends a name cut at 31
  // characters.
  std::wcsncpy(logfont.lfFaceName, name.c_str(), LF_FACESIZE - 1);
  return CreateFontIndirectW(&logfont);
}

std::unique_ptr<Gdiplus::Font> CreateHostGdiplusFont(const std::string& family, int pixelSize,
                                                     FontWeight weight) {
  EnsureStarted();
  const std::wstring name = WideText(ToUtf16(family));
  Gdiplus::FontFamily fontFamily(name.c_str());
  return std::make_unique<Gdiplus::Font>(
      &fontFamily, static_cast<Gdiplus::REAL>(std::max(1, pixelSize)),
      weight == FontWeight::Bold ? Gdiplus::FontStyleBold : Gdiplus::FontStyleRegular, Gdiplus::UnitPixel);
}

std::unique_ptr<Gdiplus::Bitmap> CreateHostBitmap(Size size, Colour fill) {
  EnsureStarted();
  auto bitmap = std::make_unique<Gdiplus::Bitmap>(size.width, size.height, PixelFormat32bppARGB);
  Gdiplus::Graphics graphics(bitmap.get());
  graphics.Clear(Gdiplus::Color(fill.Alpha(), fill.Red(), fill.Green(), fill.Blue()));
  return bitmap;
}

std::unique_ptr<HostImage> HostImage::Decode(const void* data, std::size_t size) {
  EnsureStarted();
  IStream* stream = StreamOver(data, size);
  if (!stream) return nullptr;
  std::unique_ptr<Gdiplus::Bitmap> bitmap(Gdiplus::Bitmap::FromStream(stream));
  if (!bitmap || bitmap->GetLastStatus() != Gdiplus::Ok) {
    bitmap.reset();
    stream->Release();
    return nullptr;
  }
  return std::unique_ptr<HostImage>(new HostImage(stream, std::move(bitmap)));
}

HostImage::HostImage(IStream* stream, std::unique_ptr<Gdiplus::Bitmap> bitmap)
    : stream_(stream), bitmap_(std::move(bitmap)) {}

HostImage::~HostImage() {
  // Members are destroyed only after this body, so the bitmap is deleted by hand here, before the
  // stream it reads from is released.
  bitmap_.reset();
  stream_->Release();
}

}  // namespace gfx::gdiplus
