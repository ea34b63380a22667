#pragma once

#include <string>
#include <vector>

#include "gfx/Surface.h"

namespace tarvel::testing {

// Whether this build reads QR codes back: the i386 build has no zbar (its development package does not
// co-install with the amd64 one), and its tests check the codes' pixels only.
#if defined(TARVEL_QR_SCAN)
inline constexpr bool kCanScanQrCodes = true;
#else
inline constexpr bool kCanScanQrCodes = false;
#endif

// The texts of the QR codes that zbar finds in a picture, as the raw bytes they hold. Without zbar it
// records a test failure: callers ask kCanScanQrCodes first.
std::vector<std::string> ScanQrCodes(const gfx::Surface& picture);

}  // namespace tarvel::testing
