/*
 * Loads images from a file path or from memory and returns null when that fails. A wide path is
 * converted to UTF-8, checked if it lies under the theme folder, read as a theme image and handed
 * to the gfx decoder.
 */
#include "basic/ZEVUtilityImage.h"

#include <cstdio>
#include <string>

#include "basic/Helper.h"
#include "basic/InputFile.h"
#include "basic/ZEVUtilityApp.h"

std::unique_ptr<gfx::Bitmap> ZEVUtilityImage::GetBitmap(const char16_t* path, int /*dpiX*/, int /*dpiY*/) {
  if (path == nullptr) return nullptr;
  std::string file = Helper::WStringToUtf8(path);
  const std::string themes = ZEVUtilityApp::ProductThemesDir();
  if (!themes.empty() && file.starts_with(themes)) {
    // ThemeFilePath wants a relative path, so the folder is cut off first: with themes "/t/",
    // "/t/connect\phone.png" is looked up as "connect\phone.png" and comes back as
    // "/t/connect/phone.png".
    auto resolved = ZEVUtilityApp::ThemeFilePath(std::string_view(file).substr(themes.size()));
    if (!resolved) return nullptr;
    file = *resolved;
  }
  return FromThemeFile(file);
}

std::unique_ptr<gfx::Bitmap> ZEVUtilityImage::FromThemeFile(const std::string& utf8Path) {
  const InputFile file = ReadInputFile(utf8Path, InputKind::ThemeImage);
  if (file.status == InputFile::Status::Missing) return nullptr;
  if (!file.Read()) {
    std::fprintf(stderr, "image %s cannot be read: %s\n", utf8Path.c_str(), file.reason.c_str());
    return nullptr;
  }
  return gfx::Bitmap::FromFileBytes(file.bytes, utf8Path);
}

std::unique_ptr<gfx::Bitmap> ZEVMemImage::mi_from_memory(const void* bytes, std::size_t length) {
  if (bytes == nullptr || length == 0) return nullptr;
  return gfx::Bitmap::FromMemory(bytes, length);
}
