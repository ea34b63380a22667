// Mouse and key input: hit-testing over user32's window tree, capture, hover and leave tracking,
// double-clicks, caption drags, focus and cursors. The UI driver comes in through Screen's input in
// screen coordinates; on the real clock so does the system's mouse and keyboard, from the window
// procedure, so both go through the same rules.

#include "win/win32/ScreenState.h"

#include <cstdlib>

#include "win/ContainedFailure.h"
#include "win/Dialog.h"
#include "win/detail/ClipboardOwner.h"
#include "win/detail/LoopAccess.h"
#include "win/detail/ThreadAffinity.h"
#include "win/detail/WindowBackend.h"

namespace win {

namespace {

constexpr Millis kDoubleClickTimeMs = 500;
constexpr int kDoubleClickSlop = 2;  // pixels either way (a 4 x 4 box, as Win32)
constexpr int kHoverSlop = 2;

MouseState& Mouse() { return w32::ScreenState().mouse; }

bool IsShownStyle(HWND hwnd) { return (::GetWindowLongW(hwnd, GWL_STYLE) & WS_VISIBLE) != 0; }

// Under a window and in its subtree (`root` itself included).
bool InSubtree(WindowHandle window, WindowHandle root) {
  return window != nullptr && root != nullptr && (window == root || ::IsChild(ToHwnd(root), ToHwnd(window)));
}

HWND HitTree(HWND hwnd, Point p) {
  if (!IsShownStyle(hwnd)) return nullptr;
  WindowRecord* record = WindowSystem::Get().Find(hwnd);
  if (record != nullptr && (record->destroying || (record->exStyle & ExStyle::Transparent) != 0)) return nullptr;
  RECT r{};
  ::GetWindowRect(hwnd, &r);
  if (p.x < r.left || p.y < r.top || p.x >= r.right || p.y >= r.bottom) return nullptr;
  if (record != nullptr && record->region && !record->region->Contains(p.x - r.left, p.y - r.top)) return nullptr;
  for (HWND child = ::GetWindow(hwnd, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
    if (HWND hit = HitTree(child, p)) return hit;
  }
  return hwnd;
}

// Disabled itself or through a parent.
bool IsBlocked(WindowHandle window) {
  for (HWND w = ToHwnd(window); w != nullptr;
       w = (::GetWindowLongW(w, GWL_STYLE) & WS_CHILD) != 0 ? ::GetParent(w) : nullptr) {
    if (!::IsWindowEnabled(w)) return true;
  }
  return window == nullptr;
}

LParam ClientPoint(WindowHandle window, Point screenPoint) {
  Point p = ScreenToClient(window, screenPoint);
  return PackPoint(p.x, p.y);
}

WParam KeysDown() {
  const MouseState& mouse = Mouse();
  return (mouse.leftDown ? MouseKeys::Left : 0) | (mouse.rightDown ? MouseKeys::Right : 0);
}

// Where mouse input at `p` goes: the capture, else the window under it; null when that window (or a
// parent) is disabled, or is not ours.
WindowHandle InputTarget(Point p) {
  MouseState& mouse = Mouse();
  WindowHandle target = IsWindow(mouse.capture) ? mouse.capture : Screen::Get().WindowFromPoint(p);
  if (target == nullptr || WindowSystem::Get().Find(target) == nullptr || IsBlocked(target)) return nullptr;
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

void SetSystemCapture(WindowHandle window) {
  if (!w32::SystemInputCounts()) return;
  if (window != nullptr) {
    ::SetCapture(ToHwnd(window));
  } else if (::GetCapture() != nullptr && WindowSystem::Get().Find(::GetCapture()) != nullptr) {
    ::ReleaseCapture();
  }
}

enum class Going { Destroyed, Hidden, Disabled };

// The focus entered `now`'s tree (from `previous`, null when nothing had it): the top-level window
// remembers it, and where it came from.
void NoteFocus(WindowHandle previous, WindowHandle now) {
  auto& system = WindowSystem::Get();
  const WindowHandle rootHandle = GetAncestorRoot(now);
  WindowRecord* root = system.Find(rootHandle);
  if (root == nullptr) return;
  root->lastFocus = ToHwnd(now);
  if (previous != nullptr && GetAncestorRoot(previous) == rootHandle) return;
  // Nothing had the focus (the owner was disabled before this window took it): it came from where the
  // owner last had it.
  WindowRecord* owner = system.Find(::GetWindow(root->hwnd, GW_OWNER));
  root->focusCameFrom = previous != nullptr ? ToHwnd(previous) : (owner != nullptr ? owner->lastFocus : nullptr);
}

// A top-level window that held the focus in its tree is hidden or destroyed: the focus goes back to
// where it came from, if that is still a shown window outside it.
void ReturnFocus(WindowHandle topLevel) {
  WindowRecord* record = WindowSystem::Get().Find(topLevel);
  if (record == nullptr || (::GetWindowLongW(record->hwnd, GWL_STYLE) & WS_CHILD) != 0) return;
  const WindowHandle target = ToHandle(record->focusCameFrom);
  if (target != nullptr && IsWindowVisible(target) && !InSubtree(target, topLevel)) SetFocus(target);
}

void ReleaseFor(WindowHandle window, Going why) {
  const bool going = why == Going::Destroyed;
  MouseState& mouse = Mouse();
  // Hiding or disabling releases the capture only when the window itself holds it; a destroyed window
  // takes its children with it. The holder hears of it either way (before its Destroy).
  const bool holds = going ? InSubtree(mouse.capture, window) : mouse.capture == window;
  if (mouse.capture != nullptr && holds) {
    WindowHandle old = mouse.capture;
    mouse.capture = nullptr;
    SetSystemCapture(nullptr);
    WindowSystem::Get().Send(old, Msg::CaptureChanged, 0, 0);
  }
  if (going && mouse.tracked != nullptr && InSubtree(mouse.tracked, window)) StopTracking();
  if (mouse.dragging != nullptr && InSubtree(mouse.dragging, window)) mouse.dragging = nullptr;
  if (going && InSubtree(mouse.under, window)) mouse.under = nullptr;
  if (going && InSubtree(mouse.lastDownWindow, window)) mouse.lastDownWindow = nullptr;
  auto& state = w32::ScreenState();
  if (state.focus != nullptr && InSubtree(state.focus, window)) {
    const WindowHandle lost = state.focus;
    state.focus = nullptr;
    if (w32::SystemInputCounts() && ::GetFocus() == ToHwnd(lost)) ::SetFocus(nullptr);
    if (!going) SendMessage(lost, Msg::KillFocus, 0, 0);
    if (why != Going::Disabled && state.focus == nullptr) ReturnFocus(window);
  }
}

HCURSOR SystemCursor(Cursor cursor) {
  switch (cursor) {
    case Cursor::Hand: return ::LoadCursorW(nullptr, IDC_HAND);
    case Cursor::Wait: return ::LoadCursorW(nullptr, IDC_WAIT);
    case Cursor::IBeam: return ::LoadCursorW(nullptr, IDC_IBEAM);
    case Cursor::Arrow: break;
  }
  return ::LoadCursorW(nullptr, IDC_ARROW);
}

unsigned HeldModifiers() {
  unsigned held = 0;
  if (::GetKeyState(VK_SHIFT) < 0) held |= Modifier::Shift;
  if (::GetKeyState(VK_CONTROL) < 0) held |= Modifier::Control;
  if (::GetKeyState(VK_MENU) < 0) held |= Modifier::Alt;
  return held;
}

}  // namespace

namespace w32 {

bool SystemInputCounts() { return !RunLoop::Get().IsVirtual(); }

void WindowGoing(HWND hwnd) {
  ReleaseFor(ToHandle(hwnd), Going::Destroyed);
  detail::LoopAccess::KillWindowTimers(ToHandle(hwnd));
  detail::ClipboardOpenerGoing(ToHandle(hwnd));
}
void WindowHidden(HWND hwnd) { ReleaseFor(ToHandle(hwnd), Going::Hidden); }
void WindowDisabled(HWND hwnd) { ReleaseFor(ToHandle(hwnd), Going::Disabled); }

bool OnSystemMouse(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!SystemInputCounts()) return true;  // the virtual clock's input is the UI driver's
  Screen& screen = Screen::Get();
  auto& state = ScreenState();
  POINT p{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
  switch (message) {
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP: {
      ::ClientToScreen(hwnd, &p);
      const Point at{p.x, p.y};
      // Leaving our windows for another program's (or the desktop) ends the hover there.
      TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, hwnd, 0};
      ::TrackMouseEvent(&track);
      if (message == WM_MOUSEMOVE) screen.MouseMove(at);
      if (message == WM_LBUTTONDOWN) screen.MouseDown(at, MouseButton::Left);
      if (message == WM_LBUTTONUP) screen.MouseUp(at, MouseButton::Left);
      if (message == WM_RBUTTONDOWN) screen.MouseDown(at, MouseButton::Right);
      if (message == WM_RBUTTONUP) screen.MouseUp(at, MouseButton::Right);
      return true;
    }
    case WM_MOUSELEAVE: {
      POINT now{};
      ::GetCursorPos(&now);
      const WindowHandle over = screen.WindowFromPoint(Point{now.x, now.y});
      if (over == nullptr || WindowSystem::Get().Find(over) == nullptr) screen.MouseLeftScreen();
      return true;
    }
    case WM_MOUSEWHEEL:  // lParam is the screen point already
      screen.MouseWheel(Point{p.x, p.y}, GET_WHEEL_DELTA_WPARAM(wParam));
      return true;
    case WM_CAPTURECHANGED: {
      MouseState& mouse = Mouse();
      // Another window (not through us) took the capture: ours ends.
      if (mouse.capture != nullptr && reinterpret_cast<HWND>(lParam) != ToHwnd(mouse.capture)) {
        const WindowHandle old = mouse.capture;
        mouse.capture = nullptr;
        SendMessage(old, Msg::CaptureChanged, 0, lParam);
      }
      return true;
    }
    case WM_KEYDOWN:
    case WM_KEYUP: {
      KeyEvent key;
      key.key = static_cast<Key>(wParam & 0xFFFF);
      key.modifiers = HeldModifiers();
      key.down = message == WM_KEYDOWN;
      screen.Key(key);
      return true;
    }
    case WM_CHAR: {
      if (state.lastKeyTaken) return true;
      const WindowHandle focus = GetFocus();
      if (focus != nullptr && WindowSystem::Get().Find(focus) != nullptr && !IsBlocked(focus))
        SendMessage(focus, Msg::Char, static_cast<WParam>(wParam), static_cast<LParam>(HeldModifiers()));
      return true;
    }
    default: return false;
  }
}

void OnSystemFocus(HWND hwnd, bool gained, HWND other) {
  if (!SystemInputCounts()) return;
  auto& state = ScreenState();
  if (gained) {
    if (state.focus != ToHandle(hwnd)) SetFocus(ToHandle(hwnd));
    return;
  }
  // The focus went to a window that is not ours (another program's, the host's).
  if (state.focus == ToHandle(hwnd) && WindowSystem::Get().Find(other) == nullptr) {
    state.focus = nullptr;
    SendMessage(ToHandle(hwnd), Msg::KillFocus, reinterpret_cast<WParam>(other), 0);
  }
}

}  // namespace w32

void detail::BeginCaptionDrag(WindowHandle topLevel) {
  MouseState& mouse = Mouse();
  if (!IsWindow(topLevel)) return;
  if (w32::SystemInputCounts()) {
    // user32's own move loop follows the system's mouse.
    ::ReleaseCapture();
    ::SendMessageW(ToHwnd(topLevel), WM_SYSCOMMAND, SC_MOVE | HTCAPTION, 0);
    return;
  }
  if (!mouse.leftDown) return;
  ReleaseCapture();
  const Rect r = GetWindowRelativeRect(topLevel);
  mouse.dragging = topLevel;
  mouse.dragOffset = Point{mouse.position.x - r.Left(), mouse.position.y - r.Top()};
}

WindowHandle Screen::WindowFromPoint(gfx::Point p) const {
  if (!detail::OnWindowThread("Screen::WindowFromPoint")) return nullptr;
  for (HWND top = ::GetTopWindow(nullptr); top != nullptr; top = ::GetWindow(top, GW_HWNDNEXT)) {
    if (HWND hit = HitTree(top, p)) return ToHandle(hit);
  }
  return nullptr;
}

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
      (std::abs(p.x - mouse.hoverAnchor.x) > kHoverSlop || std::abs(p.y - mouse.hoverAnchor.y) > kHoverSlop)) {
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
    if (WindowHandle target = InputTarget(p)) SendMessage(target, Msg::RButtonDown, KeysDown(), ClientPoint(target, p));
    return;
  }
  mouse.leftDown = true;
  WindowHandle target = InputTarget(p);
  if (target == nullptr) return;
  // A click raises its top-level window, as user32 activates it (without moving the focus).
  if (WindowHandle root = GetAncestorRoot(target); root != nullptr && WindowSystem::Get().Find(root) != nullptr)
    ::SetWindowPos(ToHwnd(root), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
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
    if (WindowHandle target = InputTarget(p)) SendMessage(target, Msg::RButtonUp, KeysDown(), ClientPoint(target, p));
    return;
  }
  mouse.leftDown = false;
  if (mouse.dragging != nullptr) {
    mouse.dragging = nullptr;
    return;
  }
  if (WindowHandle target = InputTarget(p)) SendMessage(target, Msg::LButtonUp, KeysDown(), ClientPoint(target, p));
}

void Screen::MouseWheel(gfx::Point p, int delta) {
  if (!detail::OnWindowThread("Screen::MouseWheel")) return;
  MouseState& mouse = Mouse();
  if (mouse.position.x != p.x || mouse.position.y != p.y) MouseMove(p);
  if (WindowHandle target = InputTarget(p))
    SendMessage(target, Msg::MouseWheel, PackCommand(static_cast<int>(KeysDown()), delta), PackPoint(p.x, p.y));
}

void Screen::MouseLeftScreen() {
  if (!detail::OnWindowThread("Screen::MouseLeftScreen")) return;
  Mouse().position = Point{-1, -1};
  UpdateUnder(nullptr);
}

void Screen::Key(const KeyEvent& key) {
  if (!detail::OnWindowThread("Screen::Key")) return;
  auto& state = *state_;
  state.lastKeyTaken = true;
  // A copy: the hook may replace or remove itself while it runs.
  if (const auto hook = state.keyHook; hook && hook(key)) return;
  WindowHandle focus = GetFocus();
  if (!IsWindow(focus)) {
    // No focused window (it was destroyed, hidden or disabled): the top-most dialog still answers
    // Esc, Enter and Tab, so the keyboard can always bring the focus back or close it.
    if (key.down) Dialog::TranslateKey(nullptr, key.key, key.modifiers);
    return;
  }
  if (IsBlocked(focus)) return;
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

void Screen::SetKeyHook(std::function<bool(const KeyEvent&)> hook) {
  detail::RequireWindowThread("Screen::SetKeyHook");
  // Another copy of the platform in the process may call the hook: what it throws stays in this one.
  if (hook) {
    hook = [inner = std::move(hook)](const KeyEvent& key) {
      bool taken = false;
      RunContained([&] { taken = inner(key); }, "the key hook failed");
      return taken;
    };
  }
  state_->keyHook = std::move(hook);
}

WindowHandle SetCapture(WindowHandle window) {
  if (!detail::OnWindowThread("SetCapture")) return nullptr;
  MouseState& mouse = Mouse();
  WindowHandle previous = mouse.capture;
  if (!IsWindow(window)) return previous;
  mouse.capture = window;
  SetSystemCapture(window);
  if (previous != nullptr && previous != window && IsWindow(previous))
    SendMessage(previous, Msg::CaptureChanged, 0, reinterpret_cast<LParam>(window));
  return previous;
}

bool ReleaseCapture() {
  if (!detail::OnWindowThread("ReleaseCapture")) return false;
  MouseState& mouse = Mouse();
  WindowHandle old = mouse.capture;
  mouse.capture = nullptr;
  SetSystemCapture(nullptr);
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

Point GetCursorPos() {
  if (!detail::OnWindowThread("GetCursorPos")) return Point{-1, -1};
  return Mouse().position;
}

void SetCursor(Cursor cursor) {
  if (!detail::OnWindowThread("SetCursor")) return;
  auto& state = w32::ScreenState();
  ::SetCursor(SystemCursor(cursor));
  if (state.cursor == cursor && state.shownCursor == cursor) return;
  state.cursor = cursor;
  state.shownCursor = cursor;
  if (state.backend) state.backend->CursorChanged(cursor);
}

Cursor GetCursor() {
  if (!detail::OnWindowThread("GetCursor")) return Cursor::Arrow;
  return w32::ScreenState().cursor;
}

// As Win32: the window losing the focus hears KillFocus, then the one taking it SetFocus. On the real
// clock user32's focus follows, so the system's keys reach the same window.
WindowHandle SetFocus(WindowHandle window) {
  if (!detail::OnWindowThread("SetFocus")) return nullptr;
  auto& state = w32::ScreenState();
  const WindowHandle previous = IsWindow(state.focus) ? state.focus : nullptr;
  if (window != nullptr && !IsWindow(window)) return nullptr;
  if (window == previous) return previous;
  state.focus = window;
  if (window != nullptr) NoteFocus(previous, window);
  if (w32::SystemInputCounts()) ::SetFocus(ToHwnd(window));
  if (previous != nullptr) SendMessage(previous, Msg::KillFocus, reinterpret_cast<WParam>(window), 0);
  if (window != nullptr && state.focus == window)
    SendMessage(window, Msg::SetFocus, reinterpret_cast<WParam>(previous), 0);
  return previous;
}

WindowHandle GetFocus() {
  if (!detail::OnWindowThread("GetFocus")) return nullptr;
  auto& state = w32::ScreenState();
  return IsWindow(state.focus) ? state.focus : nullptr;
}

}  // namespace win
