#pragma once

// A window's paint drawn off screen first and copied in one piece, so that the screen never shows a
// half-drawn window.

#include <functional>
#include <memory>

#include "gfx/Canvas.h"
#include "gfx/Surface.h"
#include "win/Window.h"

namespace tarvel {

using PaintFunction = std::function<void(gfx::Canvas& canvas)>;

// Into a picture of the client size made for this paint, copied whole.
void PaintOffscreen(win::PaintScope& scope, gfx::Size client, const PaintFunction& paint);

// Into `picture`, kept between paints and made again when the client size changed: only the invalid
// part is drawn and copied.
void PaintOffscreen(win::PaintScope& scope, gfx::Size client, std::unique_ptr<gfx::Surface>& picture,
                    const PaintFunction& paint);

}  // namespace tarvel
