// The stand-in's side of input: hit-testing over its window tree, the cursor the back end shows, and
// what the input rules (detail/InputRules.cpp) ask of the tree. The headless driver and the X11 back
// end both come in through Screen's input.

#include "win/detail/InputState.h"
#include "win/detail/ScreenInput.h"
#include "win/detail/ThreadAffinity.h"
#include "win/detail/WindowSystem.h"

namespace win {

namespace {

WindowHandle HitTree(WindowSystem& system, WindowData* data, Point p, Point parentOrigin) {
  if (data == nullptr || !data->IsVisible() || data->destroying) return nullptr;
  if ((data->exStyle & ExStyle::Transparent) != 0) return nullptr;
  const Rect screenRect = data->rect.Offset(parentOrigin.x, parentOrigin.y);
  if (!screenRect.Contains(p)) return nullptr;
  if (data->region && !data->region->Contains(p.x - screenRect.Left(), p.y - screenRect.Top()))
    return nullptr;
  const Point origin{screenRect.Left(), screenRect.Top()};
  const std::vector<WindowData*>& children = system.ShownChildren(*data);
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    if (WindowHandle hit = HitTree(system, *it, p, origin)) return hit;
  }
  return data->handle;
}

}  // namespace

namespace detail {

InputState& Input() { return ScreenInput::State().input; }

bool InSubtree(WindowHandle window, WindowHandle root) { return WindowSystem::Get().IsInSubtree(window, root); }
bool IsInputBlocked(WindowHandle window) { return WindowSystem::Get().IsBlocked(window); }

FocusMemory* FocusMemoryOf(WindowHandle topLevel) {
  WindowData* data = WindowSystem::Get().Find(topLevel);
  return data != nullptr && !data->IsChild() ? &data->focus : nullptr;
}

WindowHandle OwnerOf(WindowHandle topLevel) {
  WindowData* data = WindowSystem::Get().Find(topLevel);
  return data != nullptr ? data->owner : nullptr;
}

void RaiseForClick(WindowHandle topLevel) { WindowSystem::Get().BringToTop(topLevel); }

// The stand-in's capture and focus are ours alone, and so are its caption drags.
void FollowCapture(WindowHandle) {}
void FollowFocus(WindowHandle) {}
void DropSystemFocus(WindowHandle) {}
bool SystemCaptionDrag(WindowHandle) { return false; }

}  // namespace detail

WindowHandle Screen::WindowFromPoint(gfx::Point p) const {
  if (!detail::OnWindowThread("Screen::WindowFromPoint")) return nullptr;
  auto& system = WindowSystem::Get();
  const std::vector<WindowHandle>& order = system.ShownCompositionOrder();
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    if (WindowHandle hit = HitTree(system, system.Find(*it), p, Point{0, 0})) return hit;
  }
  return nullptr;
}

// Refused, a hook whose captures are going would stay and be called with the next key.
void Screen::SetKeyHook(std::function<bool(const KeyEvent&)> hook) {
  detail::RequireWindowThread("Screen::SetKeyHook");
  detail::Input().keyHook = std::move(hook);
}

// The back end shows it (Xlib is the window thread's).
void SetCursor(Cursor cursor) {
  if (!detail::OnWindowThread("SetCursor")) return;
  detail::InputState& input = detail::Input();
  if (input.cursor == cursor) return;
  input.cursor = cursor;
  ScreenInput::State().backend->CursorChanged(cursor);
}

}  // namespace win
