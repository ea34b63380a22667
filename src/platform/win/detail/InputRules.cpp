// The rules of mouse and key input, the same for every back end: where input goes (the capture, else
// the deepest window under the mouse that the back end's hit-test finds), hover and leave tracking,
// double-clicks, caption drags, the capture and the focus (with each top-level window's focus memory),
// and keys (the host's hook, the dialogs' keyboard interface, then the focused window). The headless
// driver, the X11 back end and Win32's system input all come in through Screen's input.

#include <cstdlib>

#include "win/Dialog.h"
#include "win/detail/InputState.h"
#include "win/detail/ThreadAffinity.h"
#include "win/detail/WindowBackend.h"

namespace win {

namespace {

constexpr Millis kDoubleClickTimeMs = 500;
constexpr int kDoubleClickSlop = 2;  // pixels either way (a 4 x 4 box, as Win32)
constexpr int kHoverSlop = 2;

MouseState& Mouse() { return detail::Input().mouse; }

LParam ClientPoint(WindowHandle window, Point screenPoint) {
  Point p = ScreenToClient(window, screenPoint);
  return PackPoint(p.x, p.y);
}

WParam KeysDown() {
  const MouseState& mouse = Mouse();
  return (mouse.leftDown ? MouseKeys::Left : 0) | (mouse.rightDown ? MouseKeys::Right : 0);
}

// Where mouse input at `p` goes: the capture, else the window under it. Null when that window (or a
// parent) is disabled, or is not ours: disabled windows get no input.
WindowHandle InputTarget(Point p) {
  MouseState& mouse = Mouse();
  WindowHandle target = IsWindow(mouse.capture) ? mouse.capture : Screen::Get().WindowFromPoint(p);
  if (target == nullptr || !detail::IsOwnWindow(target) || detail::IsInputBlocked(target)) return nullptr;
  return target;
}

void CancelHover() {
  MouseState& mouse = Mouse();
  if (mouse.hoverCallback != 0) RunLoop::Get().CancelCallback(mouse.hoverCallback);
  mouse.hoverCallback = 0;
}

void StopTracking() {
  MouseState& mouse = Mouse();
  CancelHover();
  mouse.tracked = nullptr;
  mouse.trackHover = false;
  mouse.trackLeave = false;
}

void ArmHover() {
  MouseState& mouse = Mouse();
  CancelHover();
  mouse.hoverAnchor = mouse.position;
  mouse.hoverCallback = RunLoop::Get().CallAfter(mouse.hoverTimeMs, [] {
    MouseState& m = Mouse();
    m.hoverCallback = 0;
    WindowHandle window = m.tracked;
    if (!m.trackHover || !IsWindow(window)) return;
    m.trackHover = false;
    if (!m.trackLeave) m.tracked = nullptr;
    SendMessage(window, Msg::MouseHover, KeysDown(), ClientPoint(window, m.position));
  });
}

// The mouse is now over `under`: a tracked window that it left gets its leave.
void UpdateUnder(WindowHandle under) {
  MouseState& mouse = Mouse();
  mouse.under = under;
  if (mouse.tracked != nullptr && under != mouse.tracked && mouse.trackLeave) {
    WindowHandle left = mouse.tracked;
    StopTracking();
    SendMessage(left, Msg::MouseLeave, 0, 0);
  }
}

enum class Going { Destroyed, Hidden, Disabled };

// The focus entered `now`'s tree (from `previous`, null when nothing had it): the top-level window
// remembers it, and where it came from.
void NoteFocus(WindowHandle previous, WindowHandle now) {
  const WindowHandle root = GetAncestorRoot(now);
  detail::FocusMemory* memory = detail::FocusMemoryOf(root);
  if (memory == nullptr) return;
  memory->lastFocus = now;
  if (previous != nullptr && GetAncestorRoot(previous) == root) return;
  // Nothing had the focus (the owner was disabled before this window took it): it came from where the
  // owner last had it.
  const detail::FocusMemory* owner = detail::FocusMemoryOf(detail::OwnerOf(root));
  memory->cameFrom = previous != nullptr ? previous : (owner != nullptr ? owner->lastFocus : nullptr);
}

// A top-level window that held the focus in its tree is hidden or destroyed: the focus goes back to
// where it came from, if that is still a shown window outside it.
void ReturnFocus(WindowHandle topLevel) {
  const detail::FocusMemory* memory = detail::FocusMemoryOf(topLevel);
  if (memory == nullptr) return;
  const WindowHandle target = memory->cameFrom;
  if (target != nullptr && IsWindowVisible(target) && !detail::InSubtree(target, topLevel)) SetFocus(target);
}

void ReleaseFor(WindowHandle window, Going why) {
  const bool going = why == Going::Destroyed;
  MouseState& mouse = Mouse();
  // Hiding or disabling releases the capture only when the window itself holds it; a destroyed window
  // takes its children with it. The holder hears of it either way (before its Destroy).
  const bool holds = going ? detail::InSubtree(mouse.capture, window) : mouse.capture == window;
  if (mouse.capture != nullptr && holds) {
    WindowHandle old = mouse.capture;
    mouse.capture = nullptr;
    detail::FollowCapture(nullptr);
    SendMessage(old, Msg::CaptureChanged, 0, 0);
  }
  if (going && mouse.tracked != nullptr && detail::InSubtree(mouse.tracked, window)) StopTracking();
  if (mouse.dragging != nullptr && detail::InSubtree(mouse.dragging, window)) mouse.dragging = nullptr;
  if (going && detail::InSubtree(mouse.under, window)) mouse.under = nullptr;
  if (going && detail::InSubtree(mouse.lastDownWindow, window)) mouse.lastDownWindow = nullptr;
  detail::InputState& state = detail::Input();
  if (state.focus != nullptr && detail::InSubtree(state.focus, window)) {
    const WindowHandle lost = state.focus;
    state.focus = nullptr;
    detail::DropSystemFocus(lost);
    if (!going) SendMessage(lost, Msg::KillFocus, 0, 0);
    if (why != Going::Disabled && state.focus == nullptr) ReturnFocus(window);
  }
}

}  // namespace

void Screen::MouseMove(gfx::Point p) {
  if (!detail::OnWindowThread("Screen::MouseMove")) return;
  MouseState& mouse = Mouse();
  mouse.position = p;
  if (IsWindow(mouse.dragging)) {
    const Rect r = GetWindowRelativeRect(mouse.dragging);
    const int left = p.x - mouse.dragOffset.x, top = p.y - mouse.dragOffset.y;
    MoveWindow(mouse.dragging, Rect{left, top, r.width, r.height}, false);
    return;
  }
  UpdateUnder(WindowFromPoint(p));
  WindowHandle target = InputTarget(p);
  if (target == nullptr) return;
  // As Win32's WM_SETCURSOR: the window under an uncaptured mouse sets the cursor before it moves.
  if (!IsWindow(mouse.capture)) {
    SendMessage(target, Msg::SetCursor, reinterpret_cast<WParam>(target),
                static_cast<LParam>(PackCommand(static_cast<int>(HitTest::Client), Msg::MouseMove)));
    if (!IsWindow(target)) return;
  }
  if (mouse.trackHover && mouse.tracked == target &&
      (std::abs(p.x - mouse.hoverAnchor.x) > kHoverSlop ||
       std::abs(p.y - mouse.hoverAnchor.y) > kHoverSlop)) {
    ArmHover();
  }
  SendMessage(target, Msg::MouseMove, KeysDown(), ClientPoint(target, p));
}

void Screen::MouseDown(gfx::Point p, MouseButton button) {
  if (!detail::OnWindowThread("Screen::MouseDown")) return;
  MouseState& mouse = Mouse();
  if (mouse.position.x != p.x || mouse.position.y != p.y) MouseMove(p);
  mouse.position = p;
  if (button == MouseButton::Right) {
    mouse.rightDown = true;
    if (WindowHandle target = InputTarget(p))
      SendMessage(target, Msg::RButtonDown, KeysDown(), ClientPoint(target, p));
    return;
  }
  mouse.leftDown = true;
  WindowHandle target = InputTarget(p);
  if (target == nullptr) return;
  if (WindowHandle root = GetAncestorRoot(target); root != nullptr) detail::RaiseForClick(root);
  const Millis now = RunLoop::Get().Now();
  const bool isDouble = !mouse.lastDownWasDouble && mouse.lastDownWindow == target &&
                        now - mouse.lastDownTime <= kDoubleClickTimeMs &&
                        std::abs(p.x - mouse.lastDownPoint.x) <= kDoubleClickSlop &&
                        std::abs(p.y - mouse.lastDownPoint.y) <= kDoubleClickSlop;
  mouse.lastDownWindow = target;
  mouse.lastDownTime = now;
  mouse.lastDownPoint = p;
  mouse.lastDownWasDouble = isDouble;
  SendMessage(target, isDouble ? Msg::LButtonDblClk : Msg::LButtonDown, KeysDown(), ClientPoint(target, p));
}

void Screen::MouseUp(gfx::Point p, MouseButton button) {
  if (!detail::OnWindowThread("Screen::MouseUp")) return;
  MouseState& mouse = Mouse();
  if (mouse.position.x != p.x || mouse.position.y != p.y) MouseMove(p);
  mouse.position = p;
  if (button == MouseButton::Right) {
    mouse.rightDown = false;
    if (WindowHandle target = InputTarget(p))
      SendMessage(target, Msg::RButtonUp, KeysDown(), ClientPoint(target, p));
    return;
  }
  mouse.leftDown = false;
  if (mouse.dragging != nullptr) {
    mouse.dragging = nullptr;
    return;
  }
  if (WindowHandle target = InputTarget(p))
    SendMessage(target, Msg::LButtonUp, KeysDown(), ClientPoint(target, p));
}

void Screen::MouseWheel(gfx::Point p, int delta) {
  if (!detail::OnWindowThread("Screen::MouseWheel")) return;
  MouseState& mouse = Mouse();
  if (mouse.position.x != p.x || mouse.position.y != p.y) MouseMove(p);
  if (WindowHandle target = InputTarget(p))
    SendMessage(target, Msg::MouseWheel, PackCommand(static_cast<int>(KeysDown()), delta),
                PackPoint(p.x, p.y));
}

void Screen::MouseLeftScreen() {
  if (!detail::OnWindowThread("Screen::MouseLeftScreen")) return;
  Mouse().position = Point{-1, -1};
  UpdateUnder(nullptr);
}

void Screen::Key(const KeyEvent& key) {
  if (!detail::OnWindowThread("Screen::Key")) return;
  detail::InputState& state = detail::Input();
  state.lastKeyTaken = true;
  // A copy: the hook may replace or remove itself while it runs, which would free the running function.
  if (const auto hook = state.keyHook; hook && hook(key)) return;
  WindowHandle focus = GetFocus();
  if (focus == nullptr) {
    // No focused window (it was destroyed, hidden or disabled): the top-most dialog still answers
    // Esc, Enter and Tab, so the keyboard can always bring the focus back or close it.
    if (key.down) Dialog::TranslateKey(nullptr, key.key, key.modifiers);
    return;
  }
  if (detail::IsInputBlocked(focus)) return;
  if (key.down && Dialog::TranslateKey(focus, key.key, key.modifiers)) return;
  state.lastKeyTaken = false;
  const LParam modifiers = static_cast<LParam>(key.modifiers);
  SendMessage(focus, key.down ? Msg::KeyDown : Msg::KeyUp, static_cast<WParam>(key.key), modifiers);
  if (!key.down) return;
  for (char32_t c : key.text) {
    if (!IsWindow(focus)) break;
    SendMessage(focus, Msg::Char, static_cast<WParam>(c), modifiers);
  }
}

void detail::InputWindowGoing(WindowHandle window) { ReleaseFor(window, Going::Destroyed); }
void detail::InputWindowHidden(WindowHandle window) { ReleaseFor(window, Going::Hidden); }
void detail::InputWindowDisabled(WindowHandle window) { ReleaseFor(window, Going::Disabled); }

void detail::BeginCaptionDrag(WindowHandle topLevel) {
  MouseState& mouse = Mouse();
  if (!IsWindow(topLevel) || SystemCaptionDrag(topLevel) || !mouse.leftDown) return;
  ReleaseCapture();
  const Rect r = GetWindowRelativeRect(topLevel);
  mouse.dragging = topLevel;
  mouse.dragOffset = Point{mouse.position.x - r.Left(), mouse.position.y - r.Top()};
}

WindowHandle SetCapture(WindowHandle window) {
  if (!detail::OnWindowThread("SetCapture")) return nullptr;
  MouseState& mouse = Mouse();
  WindowHandle previous = mouse.capture;
  if (!IsWindow(window)) return previous;
  mouse.capture = window;
  detail::FollowCapture(window);
  if (previous != nullptr && previous != window && IsWindow(previous))
    SendMessage(previous, Msg::CaptureChanged, 0, reinterpret_cast<LParam>(window));
  return previous;
}

bool ReleaseCapture() {
  if (!detail::OnWindowThread("ReleaseCapture")) return false;
  MouseState& mouse = Mouse();
  WindowHandle old = mouse.capture;
  mouse.capture = nullptr;
  detail::FollowCapture(nullptr);
  if (IsWindow(old)) SendMessage(old, Msg::CaptureChanged, 0, 0);
  return true;
}

WindowHandle GetCapture() {
  if (!detail::OnWindowThread("GetCapture")) return nullptr;
  return IsWindow(Mouse().capture) ? Mouse().capture : nullptr;
}

bool TrackMouseEvent(WindowHandle window, std::uint32_t flags, int hoverTimeMs) {
  if (!detail::OnWindowThread("TrackMouseEvent")) return false;
  MouseState& mouse = Mouse();
  if (!IsWindow(window)) return false;
  if ((flags & Track::Cancel) != 0) {
    if (mouse.tracked != window) return true;
    if ((flags & Track::Hover) != 0) {
      mouse.trackHover = false;
      CancelHover();
    }
    if ((flags & Track::Leave) != 0) mouse.trackLeave = false;
    if (!mouse.trackHover && !mouse.trackLeave) StopTracking();
    return true;
  }
  if (mouse.tracked != window) StopTracking();
  mouse.tracked = window;
  mouse.hoverTimeMs = hoverTimeMs > 0 ? hoverTimeMs : kDefaultHoverTimeMs;
  if ((flags & Track::Leave) != 0) mouse.trackLeave = true;
  if ((flags & Track::Hover) != 0) {
    mouse.trackHover = true;
    ArmHover();
  }
  // Tracking a window the mouse is not over reports the leave at once (as Win32).
  if (mouse.trackLeave && Screen::Get().WindowFromPoint(mouse.position) != window) {
    StopTracking();
    PostMessage(window, Msg::MouseLeave, 0, 0);
  }
  return true;
}

Point GetCursorPos() { return detail::OnWindowThread("GetCursorPos") ? Mouse().position : Point{-1, -1}; }

Cursor GetCursor() { return detail::OnWindowThread("GetCursor") ? detail::Input().cursor : Cursor::Arrow; }

// As Win32: the window losing the focus hears KillFocus, then the one taking it SetFocus. Where the
// system has a focus of its own, it follows, so the system's keys reach the same window.
WindowHandle SetFocus(WindowHandle window) {
  if (!detail::OnWindowThread("SetFocus")) return nullptr;
  detail::InputState& state = detail::Input();
  const WindowHandle previous = IsWindow(state.focus) ? state.focus : nullptr;
  if (window != nullptr && !IsWindow(window)) return nullptr;
  if (window == previous) return previous;
  state.focus = window;
  if (window != nullptr) NoteFocus(previous, window);
  detail::FollowFocus(window);
  if (previous != nullptr) SendMessage(previous, Msg::KillFocus, reinterpret_cast<WParam>(window), 0);
  if (window != nullptr && state.focus == window)
    SendMessage(window, Msg::SetFocus, reinterpret_cast<WParam>(previous), 0);
  return previous;
}

WindowHandle GetFocus() {
  if (!detail::OnWindowThread("GetFocus")) return nullptr;
  const WindowHandle focus = detail::Input().focus;
  return IsWindow(focus) ? focus : nullptr;
}

}  // namespace win
