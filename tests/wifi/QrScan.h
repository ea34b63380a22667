#pragma once

#include <string>
#include <vector>

#include "gfx/Surface.h"

namespace tarvel::testing {

// The texts of the QR codes that zbar finds in a picture, as the raw bytes they hold.
std::vector<std::string> ScanQrCodes(const gfx::Surface& picture);

}  // namespace tarvel::testing
