// The host's fonts and images on Windows, as a Windows host answers them: an HFONT for a GDI font key, a
// GDI+ font for a GDI+ key, and theme images decoded by GDI+ into GDI+ bitmaps (gfx/gdiplus/HostInterop.h).
#include "HostResources.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "gfx/gdiplus/HostInterop.h"

namespace tarvel::host {

struct HostResources::Owned {
  std::vector<HFONT> gdiFonts;
  std::vector<std::unique_ptr<Gdiplus::Font>> gdiplusFonts;
  std::vector<std::unique_ptr<gfx::gdiplus::HostImage>> images;

  ~Owned() {
    for (HFONT font : gdiFonts) ::DeleteObject(font);
  }
};

HostResources::HostResources() : owned_(std::make_unique<Owned>()) {}
HostResources::~HostResources() = default;

gfx::Font* HostResources::MakeFont(int pixelSize, gfx::FontWeight weight, bool gdiplus) {
  if (gdiplus) {
    auto font = gfx::gdiplus::CreateHostGdiplusFont(kFontFamily, pixelSize, weight);
    if (font == nullptr) return nullptr;
    return gfx::gdiplus::AsFont(owned_->gdiplusFonts.emplace_back(std::move(font)).get());
  }
  HFONT font = gfx::gdiplus::CreateHostGdiFont(kFontFamily, pixelSize, weight);
  if (font == nullptr) return nullptr;
  owned_->gdiFonts.push_back(font);
  return gfx::gdiplus::AsFont(font);
}

gfx::Bitmap* HostResources::ReadImage(const std::string& file) {
  std::ifstream in(std::filesystem::u8path(file), std::ios::binary);
  if (!in) return nullptr;
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto image = gfx::gdiplus::HostImage::Decode(bytes.data(), bytes.size());
  if (image == nullptr) return nullptr;
  return gfx::gdiplus::AsBitmap(owned_->images.emplace_back(std::move(image))->Get());
}

}  // namespace tarvel::host
