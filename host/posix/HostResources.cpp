// The host's fonts and images on Linux: our own fonts and bitmaps, which the module draws as they are.
#include "HostResources.h"

#include <vector>

#include "basic/ZEVUtilityImage.h"

namespace tarvel::host {

struct HostResources::Owned {
  std::vector<std::unique_ptr<gfx::Font>> fonts;
  std::vector<std::unique_ptr<gfx::Bitmap>> images;
};

HostResources::HostResources() : owned_(std::make_unique<Owned>()) {}
HostResources::~HostResources() = default;

gfx::Font* HostResources::MakeFont(int pixelSize, gfx::FontWeight weight, bool /*gdiplus*/) {
  return owned_->fonts.emplace_back(std::make_unique<gfx::Font>(pixelSize, weight)).get();
}

gfx::Bitmap* HostResources::ReadImage(const std::string& file) {
  std::unique_ptr<gfx::Bitmap> bitmap = ZEVUtilityImage::FromThemeFile(file);
  return bitmap != nullptr ? owned_->images.emplace_back(std::move(bitmap)).get() : nullptr;
}

}  // namespace tarvel::host
