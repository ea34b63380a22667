#pragma once

#include <string>
#include <vector>

#include "theme/Painters.h"

namespace theme {

// A still theme image: its path as the module names it (backslashes), its size and its painter.
struct Picture {
  std::string path;
  gfx::Size size;
  Painter paint;
};

// An animated theme image (GIF): opaque frames on `background`, one delay per frame.
struct Animation {
  std::string path;
  gfx::Size size;
  gfx::Colour background;
  std::vector<int> delaysMs;
  FramePainter paint;
};

// Every image of the theme: the images the device panel loads, the ones the host provides in its
// image table, the permission, MTP and guide pictures, and the USB-debugging guide screenshots.
const std::vector<Picture>& Pictures();
const std::vector<Animation>& Animations();

// "connect\debug\back-normal.png" -> "<folder>/connect/debug/back-normal.png".
std::string FileOf(const std::string& folder, const std::string& themePath);

}  // namespace theme
