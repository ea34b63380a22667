#pragma once

// Geometry of the driver sections that the frame's layout does not already hold.

#include <string_view>

#include "gfx/Font.h"
#include "gfx/Rect.h"

namespace tarvel {

// Scaled lengths, computed once per process.
struct DriverMetrics {
  int hintBand;         // the hint's band above the warning screenshot
  int noticeLeft;       // the driver-failure notice's left edge
  int noticeBelowBar;   // its top below the status bar
  int noticeCopyGap;    // its right edge left of the Copy button
  int rightMargin;      // texts keep this far from the window's right edge
  int hintBelowLabels;  // the least room between the step labels and a hint that grows up

  static const DriverMetrics& Get();
};

// The hint over the warning screenshot: as wide as the screenshot (and no further than the right
// margin), in the band above it; a hint that needs more lines than the band holds grows it upward, so
// it never covers the screenshot.
gfx::Rect HintBox(const DriverMetrics& m, gfx::Size client, const gfx::Rect& screenshot,
                  const gfx::Font* font, std::u16string_view hint);

// The driver-failure notice, `height` high, below the status bar and left of the Copy button.
gfx::Rect DriverFailureNoticeBox(const DriverMetrics& m, const gfx::Rect& statusBar,
                                 const gfx::Rect& copyButton, int height);

}  // namespace tarvel
