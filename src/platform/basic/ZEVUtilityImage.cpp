#include "basic/ZEVUtilityImage.h"

#include <string>

#include "basic/Helper.h"
#include "basic/ZEVUtilityApp.h"

std::unique_ptr<gfx::Bitmap> ZEVUtilityImage::GetBitmap(const char16_t* path, int /*dpiX*/, int /*dpiY*/) {
  if (path == nullptr) return nullptr;
  std::string file = Helper::WStringToUtf8(path);
  const std::string themes = ZEVUtilityApp::ProductThemesDir();
  if (!themes.empty() && file.starts_with(themes)) {
    auto resolved = ZEVUtilityApp::ThemeFilePath(std::string_view(file).substr(themes.size()));
    if (!resolved) return nullptr;
    file = *resolved;
  }
  return gfx::Bitmap::FromFile(file);
}

std::unique_ptr<gfx::Bitmap> ZEVMemImage::mi_from_memory(const void* bytes, std::size_t length) {
  if (bytes == nullptr || length == 0) return nullptr;
  return gfx::Bitmap::FromMemory(bytes, length);
}
