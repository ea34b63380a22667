#pragma once

#include <string>
#include <vector>

#include "gfx/Rect.h"

namespace theme {

// A theme is drawn for the DPI scale the host runs at: the pictures the connection window and the host
// draw at their pixel size are drawn `scale` times larger, so that the page at 1.5 looks like the page
// at 1.0, only larger. The images whose users multiply their pixel size by the scale themselves (the
// buttons' images, the Wi-Fi dialog's firewall picture, the permission and guide pictures) stay at their
// base size in every folder, or they would grow twice.
bool DrawnAtHostScale(const std::string& themePath);

// The pixel size of an image of base size `size` in the theme for `scale` (truncated, as the module's
// lengths are).
gfx::Size SizeAtScale(const std::string& themePath, gfx::Size size, double scale);

// The scales the build draws a theme folder for besides 1, and the folder of one: "<theme>@1.5".
const std::vector<double>& BuiltScales();
std::string ScaleName(double scale);

}  // namespace theme
