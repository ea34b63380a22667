/*
 * Both overloads draw through the caller's function into a memory surface and then copy the result
 * to the window in one call. An empty client area returns before any surface is made or the
 * function is called.
 */
#include "controls/OffscreenPaint.h"

#include <optional>

namespace tarvel {

void PaintOffscreen(win::PaintScope& scope, gfx::Size client, const PaintFunction& paint) {
  if (client.IsEmpty()) return;
  gfx::Surface picture(client);
  {
    // The inner block ends the canvas before its surface is copied.
    gfx::Canvas canvas(picture);
    paint(canvas);
  }
  scope.Canvas().DrawSurface(picture, gfx::Point{}, std::nullopt, true);
}

void PaintOffscreen(win::PaintScope& scope, gfx::Size client, std::unique_ptr<gfx::Surface>& picture,
                    const PaintFunction& paint) {
  if (client.IsEmpty()) return;
  if (!picture || picture->GetSize() != client) picture = std::make_unique<gfx::Surface>(client);
  const gfx::Rect invalid = scope.InvalidRect();
  {
    gfx::Canvas canvas(*picture, gfx::Point{}, invalid);
    paint(canvas);
  }
  scope.Canvas().DrawSurface(*picture, invalid.Origin(), invalid, true);
}

}  // namespace tarvel
