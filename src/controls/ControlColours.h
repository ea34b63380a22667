#pragma once

// Answers to a child's control-colour request (the colours and the brush it asks its parent for before
// it paints), in the two shapes the module's windows give.

#include "gfx/Colour.h"
#include "win/Message.h"

namespace tarvel {

// A control drawn over its parent's painting: no background of its own, hollow brush.
inline const win::Brush* Transparent(win::ControlColours& colours) {
  colours.mode = win::BackgroundMode::Transparent;
  return win::Brush::Hollow();
}

// A control on a plain white background.
inline const win::Brush* OnWhite(win::ControlColours& colours) {
  colours.background = gfx::Colour::FromGdi(0xFFFFFF);
  return win::Brush::White();
}

}  // namespace tarvel
