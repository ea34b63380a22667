// Painting as every back end does it: a PaintScope draws the invalid parts of a window into its
// backing surface, erased first (and cleared to transparent unless the window is opaque), and the
// invalid parts are kept, validated and read the same way. How the screen comes to show a surface is
// the back end's (detail/PaintState.h).

#include <algorithm>

#include "gfx/Canvas.h"
#include "gfx/Path.h"
#include "win/Window.h"
#include "win/detail/PaintState.h"
#include "win/detail/ThreadAffinity.h"

namespace win {

PaintScope::PaintScope(WindowHandle window) : window_(window) {
  detail::PaintState* state = detail::PaintStateOf(window);
  if (state == nullptr) {
    // A window that is gone paints into a scratch surface nobody sees.
    scratch_ = true;
    surface_ = std::make_shared<gfx::Surface>(1, 1);
    canvas_ = std::make_unique<gfx::Canvas>(*surface_);
    return;
  }
  bool erase = true;
  if (state->currentPaint) {
    invalid_ = state->currentPaint->invalid;
    parts_ = state->currentPaint->parts;
    erase = state->currentPaint->erase;
  } else {
    invalid_ = win::GetClientRect(window);
    parts_.assign(1, invalid_);
    state->invalid.clear();
    state->erasePending = false;
  }
  surface_ = detail::BackingSurfaceOf(window);
  canvas_ = std::make_unique<gfx::Canvas>(*surface_);
  // Each paint of a window with per-pixel alpha starts from transparent pixels, so what it leaves
  // unpainted shows its parent. An opaque window paints over what it had.
  const bool clear = (GetExStyle(window) & ExStyle::Opaque) == 0;
  if (parts_.size() == 1) {
    if (clear) canvas_->ClearRect(invalid_, gfx::Colour::Transparent());
    canvas_->PushClip(invalid_);
  } else {
    gfx::Path clip;
    for (const Rect& part : parts_) {
      if (clear) canvas_->ClearRect(part, gfx::Colour::Transparent());
      clip.AddRect(part);
    }
    canvas_->PushClip(clip);
  }
  if (erase) SendMessage(window, Msg::EraseBackground, reinterpret_cast<WParam>(canvas_.get()), 0);
}

PaintScope::~PaintScope() {
  canvas_.reset();
  if (scratch_) return;
  const detail::PaintState* state = detail::PaintStateOf(window_);
  if (state == nullptr) return;  // destroyed during the paint: what was drawn goes with the surface
  if (state->surface != surface_) {
    // Resized during the paint: the rest of it went into the old surface, so the parts paint again.
    for (const Rect& part : parts_) win::InvalidateRect(window_, part, true);
    return;
  }
  detail::ShowPainted(window_, *state, parts_);
}

Rect PaintScope::ClientRect() const { return win::GetClientRect(window_); }

void ValidateRect(WindowHandle window, const std::optional<Rect>& rect) {
  if (!detail::OnWindowThread("ValidateRect")) return;
  detail::PaintState* state = detail::PaintStateOf(window);
  if (state == nullptr) return;
  // Rectangles cannot lose a middle part: validate the invalid rectangles the given one covers whole.
  auto& parts = state->invalid;
  parts.erase(
      std::remove_if(parts.begin(), parts.end(), [&](const Rect& p) { return !rect || rect->Contains(p); }),
      parts.end());
  if (parts.empty()) state->erasePending = false;
}

std::optional<Rect> GetUpdateRect(WindowHandle window) {
  const detail::PaintState* state = detail::PaintStateOf(window);
  if (state == nullptr || state->invalid.empty()) return std::nullopt;
  return BoundingRect(state->invalid);
}

gfx::Surface* GetBackingSurface(WindowHandle window) {
  return detail::PaintStateOf(window) != nullptr ? detail::BackingSurfaceOf(window).get() : nullptr;
}

}  // namespace win
