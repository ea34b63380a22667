#pragma once

#include <memory>
#include <string>

#include "gfx/Bitmap.h"

// Image loading of the basic library (PNG, and GIF with every frame and its delay).
class ZEVUtilityImage {
 public:
  // The image of a file, or null when it is missing or not a readable image. A path under the theme
  // folder (ZEVUtilityApp) may keep its backslashes ("<themes>connect\phone.png"); one that would
  // leave the folder is refused. The resolution arguments are accepted as the host passes them (96, 96);
  // images are used at their pixel size.
  static std::unique_ptr<gfx::Bitmap> GetBitmap(const char16_t* path, int dpiX = 96, int dpiY = 96);
  // The image of a theme file at that path, read within a theme image's size (basic/InputFile.h): null
  // when it is missing; when it is refused or cannot be decoded, also one line on standard error.
  static std::unique_ptr<gfx::Bitmap> FromThemeFile(const std::string& utf8Path);
};

class ZEVMemImage {
 public:
  // The image encoded in memory, or null when the bytes are not a readable image.
  static std::unique_ptr<gfx::Bitmap> mi_from_memory(const void* bytes, std::size_t length);
};
