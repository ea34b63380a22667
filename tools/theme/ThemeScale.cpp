#include "theme/ThemeScale.h"

#include <array>
#include <cstdio>
#include <string_view>

namespace theme {

namespace {

// Path prefixes of the images drawn at their pixel size times the scale by whoever uses them.
constexpr std::array<std::string_view, 11> kScaledByTheirUsers = {
    "common\\connected-phone.png",               // device entry buttons
    "common\\device-close-",                     // their delete marks
    "common\\close-",                            // dialog close buttons
    "common\\content-check-",                    // check marks of the permission rows
    "connect\\connect-wifi-",                    // the Wi-Fi button
    "connect\\detail-",                          // the detail button
    "connect\\debug\\back-",                     // the USB-debugging guide's arrows
    "connect\\debug\\advance-",                  //
    "connect\\wifi-connect-firewall-block.png",  // the Wi-Fi dialog's picture
    "connect\\mtp\\",                            // the Notice guide's pictures
    "connect\\permission\\",                     // the permission window and its guide
};

}  // namespace

bool DrawnAtHostScale(const std::string& themePath) {
  for (std::string_view prefix : kScaledByTheirUsers) {
    if (std::string_view(themePath).starts_with(prefix)) return false;
  }
  return true;
}

gfx::Size SizeAtScale(const std::string& themePath, gfx::Size size, double scale) {
  if (!DrawnAtHostScale(themePath)) return size;
  return gfx::Size{static_cast<int>(size.width * scale), static_cast<int>(size.height * scale)};
}

const std::vector<double>& BuiltScales() {
  static const std::vector<double> scales = {0.75, 1.25, 1.5, 1.75, 2.0, 2.5, 3.0};
  return scales;
}

std::string ScaleName(double scale) {
  char text[16];
  std::snprintf(text, sizeof text, "%g", scale);
  return text;
}

}  // namespace theme
