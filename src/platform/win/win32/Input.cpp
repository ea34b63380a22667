// The Win32 side of input: hit-testing over user32's window tree, what the input rules
// (detail/InputRules.cpp) ask of that tree, and the system's own mouse, keys, capture, focus and cursor.
// On the real clock the system's mouse and keyboard come from the window procedure into Screen's input,
// in screen coordinates, as the UI driver's do, so both go through the same rules.

#include "win/win32/ScreenState.h"

#include "win/ContainedFailure.h"
#include "win/detail/ClipboardOwner.h"
#include "win/detail/InputState.h"
#include "win/detail/LoopAccess.h"
#include "win/detail/ThreadAffinity.h"
#include "win/detail/WindowBackend.h"

namespace win {

namespace {

bool IsShownStyle(HWND hwnd) { return (::GetWindowLongW(hwnd, GWL_STYLE) & WS_VISIBLE) != 0; }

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

namespace detail {

InputState& Input() { return w32::ScreenState().input; }

bool InSubtree(WindowHandle window, WindowHandle root) {
  return window != nullptr && root != nullptr && (window == root || ::IsChild(ToHwnd(root), ToHwnd(window)));
}

bool IsInputBlocked(WindowHandle window) {
  for (HWND w = ToHwnd(window); w != nullptr;
       w = (::GetWindowLongW(w, GWL_STYLE) & WS_CHILD) != 0 ? ::GetParent(w) : nullptr) {
    if (!::IsWindowEnabled(w)) return true;
  }
  return window == nullptr;
}

FocusMemory* FocusMemoryOf(WindowHandle topLevel) {
  WindowRecord* record = WindowSystem::Get().Find(topLevel);
  if (record == nullptr || (::GetWindowLongW(record->hwnd, GWL_STYLE) & WS_CHILD) != 0) return nullptr;
  return &record->focus;
}

WindowHandle OwnerOf(WindowHandle topLevel) {
  return topLevel != nullptr ? ToHandle(::GetWindow(ToHwnd(topLevel), GW_OWNER)) : nullptr;
}

// As user32 activates a clicked window's top-level window (without moving the focus): it comes up with
// the windows it owns.
void RaiseForClick(WindowHandle topLevel) {
  if (WindowSystem::Get().Find(topLevel) != nullptr) SetZOrder(topLevel, ZOrder::Top);
}

// On the real clock user32's capture and focus follow ours, so the system's mouse and keys reach the
// same windows.
void FollowCapture(WindowHandle holder) {
  if (!w32::SystemInputCounts()) return;
  if (holder != nullptr) {
    ::SetCapture(ToHwnd(holder));
  } else if (::GetCapture() != nullptr && WindowSystem::Get().Find(::GetCapture()) != nullptr) {
    ::ReleaseCapture();
  }
}

void FollowFocus(WindowHandle focus) {
  if (w32::SystemInputCounts()) ::SetFocus(ToHwnd(focus));
}

void DropSystemFocus(WindowHandle lost) {
  if (w32::SystemInputCounts() && ::GetFocus() == ToHwnd(lost)) ::SetFocus(nullptr);
}

// user32's own move loop follows the system's mouse.
bool SystemCaptionDrag(WindowHandle topLevel) {
  if (!w32::SystemInputCounts()) return false;
  ::ReleaseCapture();
  ::SendMessageW(ToHwnd(topLevel), WM_SYSCOMMAND, SC_MOVE | HTCAPTION, 0);
  return true;
}

}  // namespace detail

namespace w32 {

bool SystemInputCounts() { return !RunLoop::Get().IsVirtual(); }

void WindowGoing(HWND hwnd) {
  detail::InputWindowGoing(ToHandle(hwnd));
  detail::LoopAccess::KillWindowTimers(ToHandle(hwnd));
  detail::ClipboardOpenerGoing(ToHandle(hwnd));
}
void WindowHidden(HWND hwnd) { detail::InputWindowHidden(ToHandle(hwnd)); }
void WindowDisabled(HWND hwnd) { detail::InputWindowDisabled(ToHandle(hwnd)); }

bool OnSystemMouse(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!SystemInputCounts()) return true;  // the virtual clock's input is the UI driver's
  Screen& screen = Screen::Get();
  detail::InputState& state = detail::Input();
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
      MouseState& mouse = detail::Input().mouse;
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
      if (focus != nullptr && WindowSystem::Get().Find(focus) != nullptr && !detail::IsInputBlocked(focus))
        SendMessage(focus, Msg::Char, static_cast<WParam>(wParam), static_cast<LParam>(HeldModifiers()));
      return true;
    }
    default: return false;
  }
}

void OnSystemFocus(HWND hwnd, bool gained, HWND other) {
  if (!SystemInputCounts()) return;
  detail::InputState& state = detail::Input();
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

WindowHandle Screen::WindowFromPoint(gfx::Point p) const {
  if (!detail::OnWindowThread("Screen::WindowFromPoint")) return nullptr;
  for (HWND top = ::GetTopWindow(nullptr); top != nullptr; top = ::GetWindow(top, GW_HWNDNEXT)) {
    if (HWND hit = HitTree(top, p)) return ToHandle(hit);
  }
  return nullptr;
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
  detail::Input().keyHook = std::move(hook);
}

void SetCursor(Cursor cursor) {
  if (!detail::OnWindowThread("SetCursor")) return;
  auto& state = w32::ScreenState();
  ::SetCursor(SystemCursor(cursor));
  if (state.input.cursor == cursor && state.shownCursor == cursor) return;
  state.input.cursor = cursor;
  state.shownCursor = cursor;
  if (state.backend) state.backend->CursorChanged(cursor);
}

}  // namespace win
