#pragma once

// What the permission window's source files share: its images and its scaled layout constants.

#include <memory>

#include "gfx/Bitmap.h"
#include "gfx/Surface.h"
#include "permission/AppPermissionWindow.h"

namespace tarvel {

struct AppPermissionWindow::Images {
  bool loaded = false;
  std::unique_ptr<gfx::Bitmap> header;
  std::unique_ptr<gfx::Bitmap> success;
  std::unique_ptr<gfx::Bitmap> fail;
  std::unique_ptr<gfx::Bitmap> warning;
  std::unique_ptr<gfx::Bitmap> loading;
  std::unique_ptr<gfx::Bitmap> appLogo;
  // What does not change between layouts (the ground, band, pictures, texts, titles and labels), drawn
  // once per layout; a paint copies its invalid part and draws the state icons over it.
  std::unique_ptr<gfx::Surface> still;
  bool stillValid = false;
};

// The layout lengths, scaled once per process.
struct PermissionLayout {
  int a, b, c, d, e, f, g, h, i, j, k, l, logo;
};
const PermissionLayout& PermissionLengths();

// An image's pixel size times the DPI factor (empty without an image).
gfx::Size ScaledImageSize(const gfx::Bitmap* image);

}  // namespace tarvel
