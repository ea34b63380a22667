// Window objects and the functions on handles, over user32. A WindowHandle is the HWND. Windows of ours
// have a record beside user32's (WindowTable.h); a window that is not ours (the host's) answers from
// user32 alone, so it can be a parent, an owner or the target of a message.

#include "win/win32/WindowTable.h"

#include <algorithm>
#include <cstdlib>
#include <functional>

#include "gfx/Canvas.h"
#include "win/RunLoop.h"
#include "win/detail/Geometry.h"
#include "win/detail/LoopAccess.h"
#include "win/detail/ThreadAffinity.h"
#include "win/detail/WindowBackend.h"

namespace win {

namespace {

bool OnThread(const char* call) { return detail::OnWindowThread(call); }

std::uint32_t SystemStyle(HWND hwnd) { return static_cast<std::uint32_t>(::GetWindowLongW(hwnd, GWL_STYLE)); }

bool IsChildStyle(HWND hwnd) { return (SystemStyle(hwnd) & WS_CHILD) != 0; }

// The user32 extended style for ours: top-most is user32's; mouse transparency is answered by
// WM_NCHITTEST, and a window that is never hit is never activated either.
DWORD SystemExStyle(std::uint32_t exStyle) {
  DWORD system = 0;
  if ((exStyle & ExStyle::TopMost) != 0) system |= WS_EX_TOPMOST;
  if ((exStyle & ExStyle::Transparent) != 0) system |= WS_EX_NOACTIVATE;
  return system;
}

}  // namespace

// --- Window -------------------------------------------------------------------------------------------

// A destructor cannot be refused: a window left behind would dispatch into the freed object. A window
// object deleted on another thread ends the process with the thread check's report, in every build.
Window::~Window() {
  if (handle_ == nullptr) return;
  detail::RequireWindowThread("~Window");
  const WindowHandle handle = handle_;
  win::DestroyWindow(handle);
  if (WindowRecord* record = WindowSystem::Get().Find(handle)) record->object = nullptr;
  handle_ = nullptr;
}

WindowHandle Window::Create(WindowHandle parent, const Rect& rect, std::u16string_view text,
                            std::uint32_t style, std::uint32_t exStyle, int id, void* createParam) {
  detail::BindWindowThread();
  if (!OnThread("CreateWindow")) return nullptr;
  if (handle_ != nullptr) return nullptr;  // one window per object at a time
  // The loop's hidden window, before anything can be posted to this one: a host whose own message loop
  // runs (not ours) is served through it.
  w32::PumpWindow();
  const bool child = (style & Style::Child) != 0;
  HWND parentHwnd = ToHwnd(parent);
  if (child && (parentHwnd == nullptr || !::IsWindow(parentHwnd))) return nullptr;
  if (parentHwnd != nullptr && !win::IsWindow(parent)) parentHwnd = nullptr;  // a stale owner: no owner

  const bool visible = (style & Style::Visible) != 0;
  if (opaque_) exStyle |= ExStyle::Opaque;
  DWORD systemStyle = style & ~WS_VISIBLE;
  if (!child) systemStyle |= WS_POPUP;  // never an overlapped window with a caption user32 would add
  // A system menu without a caption shows nothing; kept as ours only, so that no display server takes
  // the popup for a frame of its own to manage (Wine's X11 driver would, and wait for it on every hide).
  const std::uint32_t keptStyle = child ? 0 : (style & Style::SysMenu);
  systemStyle &= ~keptStyle;
  w32::CreateContext context{this, CreateParams{createParam, parentHwnd != nullptr ? parent : nullptr, rect, style, id},
                             exStyle, id, keptStyle};
  const Rect place = NormalisedRect(rect);
  const std::wstring title(text.begin(), text.end());
  HWND hwnd = ::CreateWindowExW(SystemExStyle(exStyle), w32::WindowClassName(), title.c_str(), systemStyle,
                                place.x, place.y, place.width, place.height, parentHwnd,
                                child ? reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)) : nullptr,
                                w32::Instance(), &context);
  if (hwnd == nullptr) {
    handle_ = nullptr;  // refused in WM_CREATE: the window is gone already
    return nullptr;
  }
  const WindowHandle handle = ToHandle(hwnd);
  // user32 puts a new child at the bottom of its siblings; ours goes on top, as it is made last.
  if (child) ::SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOREDRAW);
  w32::SyncPlaceOf(hwnd);  // Size and Move, if creation did not send them
  if (visible && win::IsWindow(handle)) win::ShowWindow(handle, true);
  return win::IsWindow(handle) ? handle : nullptr;
}

void Window::SetBackgroundColour(std::optional<gfx::Colour> colour) {
  background_ = colour;
  if (WindowRecord* record = WindowSystem::Get().Find(handle_)) record->background = colour;
}

void Window::SetOpaque(bool opaque) {
  opaque_ = opaque;
  if (WindowRecord* record = WindowSystem::Get().Find(handle_)) {
    record->exStyle = opaque ? (record->exStyle | ExStyle::Opaque) : (record->exStyle & ~ExStyle::Opaque);
    ::InvalidateRect(record->hwnd, nullptr, FALSE);  // shown again over (or without) what is beneath
  }
}

// --- What the portable side of a window asks of the records ------------------------------------------

bool detail::IsOwnWindow(WindowHandle window) { return WindowSystem::Get().Find(window) != nullptr; }

std::optional<gfx::Colour> detail::ClassBackground(WindowHandle window) {
  WindowRecord* record = WindowSystem::Get().Find(window);
  return record != nullptr ? record->background : std::nullopt;
}

// user32 keeps the text (GetWindowTextW answers it to anyone).
void detail::KeepWindowText(WindowHandle window, const std::u16string& text) {
  ::DefWindowProcW(ToHwnd(window), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

Result detail::SystemDefaultProcessing(const Message& m) {
  if (const w32::RawMessage* raw = w32::CurrentRaw(m.window, m.id))
    return ::DefWindowProcW(raw->hwnd, raw->message, raw->wParam, raw->lParam);
  return 0;
}

// --- Operations on handles -----------------------------------------------------------------------------

// Every query on a handle is the window thread's too (reported as "a window function", as the table
// lookup of the stand-in is).
bool IsWindow(WindowHandle window) {
  if (!OnThread("a window function") || window == nullptr || !::IsWindow(ToHwnd(window))) return false;
  WindowRecord* record = WindowSystem::Get().Find(window);
  return record == nullptr || !record->destroying;
}

Window* FromHandle(WindowHandle window) {
  WindowRecord* record = WindowSystem::Get().Find(window);
  return record != nullptr ? record->object : nullptr;
}

bool DestroyWindow(WindowHandle window) {
  if (!OnThread("DestroyWindow")) return false;
  HWND hwnd = ToHwnd(window);
  if (hwnd == nullptr || !::IsWindow(hwnd)) return false;
  WindowRecord* record = WindowSystem::Get().Find(window);
  if (record != nullptr && record->destroying) return false;
  // As user32: owned windows go first, then the window (WM_DESTROY), then its children. Each one's
  // destruction begins (posts refused, watchers told, input let go) before its Destroy message.
  w32::BeginDestructionOf(hwnd);
  // The windows it owns go bottom to top, each with its own owned windows first.
  if (!IsChildStyle(hwnd)) {
    for (WindowHandle top : GetTopLevelWindows()) {
      if (::GetWindow(ToHwnd(top), GW_OWNER) == hwnd) DestroyWindow(top);
    }
  }
  return ::DestroyWindow(hwnd) != FALSE;
}

WindowHandle GetParent(WindowHandle window) {
  HWND hwnd = ToHwnd(window);
  if (!IsWindow(window)) return nullptr;
  if (IsChildStyle(hwnd)) return ToHandle(::GetAncestor(hwnd, GA_PARENT));
  return GetOwner(window);
}

WindowHandle GetOwner(WindowHandle window) {
  HWND hwnd = ToHwnd(window);
  if (!IsWindow(window) || IsChildStyle(hwnd)) return nullptr;
  HWND owner = ::GetWindow(hwnd, GW_OWNER);
  return IsWindow(ToHandle(owner)) ? ToHandle(owner) : nullptr;
}

bool IsChild(WindowHandle parent, WindowHandle window) {
  return parent != nullptr && window != parent && IsWindow(window) && ::IsChild(ToHwnd(parent), ToHwnd(window));
}

WindowHandle GetAncestorRoot(WindowHandle window) {
  if (!IsWindow(window)) return nullptr;
  return ToHandle(::GetAncestor(ToHwnd(window), GA_ROOT));
}

namespace {

// Direct children, bottom to top (user32 lists them top first).
std::vector<WindowHandle> ChildrenOf(HWND parent) {
  std::vector<WindowHandle> children;
  for (HWND c = ::GetWindow(parent, GW_CHILD); c != nullptr; c = ::GetWindow(c, GW_HWNDNEXT))
    children.push_back(ToHandle(c));
  std::reverse(children.begin(), children.end());
  return children;
}

}  // namespace

WindowHandle GetDlgItem(WindowHandle parent, int id) {
  if (!IsWindow(parent)) return nullptr;
  for (WindowHandle child : ChildrenOf(ToHwnd(parent))) {
    if (GetDlgCtrlID(child) == id) return child;
  }
  return nullptr;
}

WindowHandle FindDescendant(WindowHandle root, int id) {
  if (!IsWindow(root)) return nullptr;
  const std::vector<WindowHandle> children = ChildrenOf(ToHwnd(root));
  for (WindowHandle child : children) {
    if (GetDlgCtrlID(child) == id) return child;
  }
  for (WindowHandle child : children) {
    if (WindowHandle found = FindDescendant(child, id)) return found;
  }
  return nullptr;
}

int GetDlgCtrlID(WindowHandle window) {
  if (WindowRecord* record = WindowSystem::Get().Find(window)) return record->id;
  return window != nullptr && ::IsWindow(ToHwnd(window)) ? ::GetDlgCtrlID(ToHwnd(window)) : 0;
}

namespace {

BOOL CALLBACK CollectTopLevel(HWND hwnd, LPARAM windows) {
  if (WindowSystem::Get().Find(hwnd) != nullptr && !IsChildStyle(hwnd))
    reinterpret_cast<std::vector<WindowHandle>*>(windows)->push_back(ToHandle(hwnd));
  return TRUE;
}

}  // namespace

// Our top-level windows bottom to top, as user32 stacks them (owned windows above their owners).
std::vector<WindowHandle> GetTopLevelWindows() {
  if (!OnThread("GetTopLevelWindows")) return {};
  // The thread's top-level windows in one list, top first (one request to the window manager, where a
  // walk with GW_HWNDNEXT makes one for each window).
  std::vector<WindowHandle> windows;
  ::EnumThreadWindows(::GetCurrentThreadId(), CollectTopLevel, reinterpret_cast<LPARAM>(&windows));
  std::reverse(windows.begin(), windows.end());
  return windows;
}

std::vector<WindowHandle> GetChildWindows(WindowHandle parent) {
  return IsWindow(parent) ? ChildrenOf(ToHwnd(parent)) : std::vector<WindowHandle>{};
}

std::uint32_t GetStyle(WindowHandle window) {
  if (!IsWindow(window)) return 0;
  WindowRecord* record = WindowSystem::Get().Find(window);
  return SystemStyle(ToHwnd(window)) | (record != nullptr ? record->keptStyle : 0);
}

std::uint32_t GetExStyle(WindowHandle window) {
  if (WindowRecord* record = WindowSystem::Get().Find(window)) return record->exStyle;
  if (!IsWindow(window)) return 0;
  const auto system = static_cast<std::uint32_t>(::GetWindowLongW(ToHwnd(window), GWL_EXSTYLE));
  return system & (ExStyle::TopMost | ExStyle::Transparent);
}

namespace {

// The unowned top-level window a top-level window stacks with (itself when it has no owner).
HWND StackRoot(HWND hwnd) {
  for (HWND owner = ::GetWindow(hwnd, GW_OWNER); owner != nullptr; owner = ::GetWindow(hwnd, GW_OWNER)) hwnd = owner;
  return hwnd;
}

bool IsTopMostStyle(HWND hwnd) { return (::GetWindowLongW(hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; }

bool Owns(HWND owner, HWND hwnd) {
  for (HWND w = ::GetWindow(hwnd, GW_OWNER); w != nullptr; w = ::GetWindow(w, GW_OWNER)) {
    if (w == owner) return true;
  }
  return false;
}

// Wine's display driver tells the X server of a top-level window's new place only when the window comes
// to the top of the visible stack: one placed below another, or raised while user32 keeps its owned or
// top-most windows above it, keeps its old place on the display, and another window's pixels show where
// it should be. After user32 has the order, this makes the display show the same: `bottom` and every
// visible window of the process above it are raised, bottom to top, each to the top. What user32 would
// keep above the window being raised (the windows it owns, top-most windows) is hidden meanwhile, with
// SetWindowPos (no WM_SHOWWINDOW reaches a window: nothing of ours sees it), and shown again in its turn.
// user32's order ends as it was. Windows itself shows user32's order: there this does nothing.
void RestackOnDisplay(HWND bottom) {
  constexpr UINT kFlags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
  static const bool kDisplayFollowsOnlyRaises =
      ::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
  if (!kDisplayFollowsOnlyRaises || (SystemStyle(bottom) & WS_VISIBLE) == 0) return;
  const DWORD process = ::GetCurrentProcessId();
  std::vector<HWND> stack{bottom};  // bottom to top
  for (HWND w = ::GetWindow(bottom, GW_HWNDPREV); w != nullptr; w = ::GetWindow(w, GW_HWNDPREV)) {
    DWORD owner = 0;
    ::GetWindowThreadProcessId(w, &owner);
    if (owner == process && (SystemStyle(w) & WS_VISIBLE) != 0) stack.push_back(w);
  }
  std::vector<bool> hidden(stack.size(), false);
  for (std::size_t i = 0; i < stack.size(); ++i) {
    const HWND w = stack[i];
    const bool topMost = IsTopMostStyle(w);
    bool blocked = false;
    for (std::size_t j = i + 1; j < stack.size() && !blocked; ++j) {
      blocked = !hidden[j] && (Owns(w, stack[j]) || (IsTopMostStyle(stack[j]) && !topMost));
    }
    if (blocked) {
      for (std::size_t j = i + 1; j < stack.size(); ++j) {
        if (hidden[j]) continue;
        ::SetWindowPos(stack[j], nullptr, 0, 0, 0, 0, kFlags | SWP_NOZORDER | SWP_HIDEWINDOW);
        hidden[j] = true;
      }
    }
    ::SetWindowPos(w, HWND_TOP, 0, 0, 0, 0, kFlags | (hidden[i] ? SWP_SHOWWINDOW : 0));
  }
}

// A top-level window shown goes to the top, as user32 raises it; an owned window goes directly above the
// windows of its owner's stack instead (owned popups stay with their owners, above windows that came up
// over the owner).
void RaiseTopLevel(HWND hwnd) {
  constexpr UINT kFlags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
  w32::SyncWithDisplay();
  const HWND root = StackRoot(hwnd);
  if (root == hwnd) {
    ::SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, kFlags);
    return;
  }
  // The highest window of the stack other than this one; the window above it is the one to go under.
  for (HWND w = ::GetTopWindow(nullptr); w != nullptr; w = ::GetWindow(w, GW_HWNDNEXT)) {
    if (w == hwnd || StackRoot(w) != root) continue;
    HWND above = ::GetWindow(w, GW_HWNDPREV);
    if (above == hwnd) return;  // already directly above
    ::SetWindowPos(hwnd, above != nullptr ? above : HWND_TOP, 0, 0, 0, 0, kFlags);
    if (above != nullptr) RestackOnDisplay(hwnd);
    return;
  }
}

// As a Win32 window has no pixels while hidden, a shown window and its shown children paint afresh.
void InvalidateTree(WindowHandle window) {
  InvalidateRect(window, std::nullopt, true);
  for (WindowHandle child : GetChildWindows(window)) {
    if ((SystemStyle(ToHwnd(child)) & WS_VISIBLE) != 0) InvalidateTree(child);
  }
}

}  // namespace

bool ShowWindow(WindowHandle window, bool show) {
  if (!OnThread("ShowWindow") || !IsWindow(window)) return false;
  HWND hwnd = ToHwnd(window);
  const bool wasVisible = (SystemStyle(hwnd) & WS_VISIBLE) != 0;
  if (wasVisible == show) return wasVisible;
  auto& system = WindowSystem::Get();
  // WM_SHOWWINDOW (our ShowWindow) arrives before the state changes, as user32 sends it; its handler
  // may destroy the window. Then a hidden window lets go of the focus and the capture.
  ::ShowWindow(hwnd, show ? SW_SHOWNA : SW_HIDE);
  if (!IsWindow(window)) return wasVisible;
  if (!show) w32::WindowHidden(hwnd);
  if (show) {
    if (!IsChildStyle(hwnd)) RaiseTopLevel(hwnd);
    if (system.Find(window) != nullptr) InvalidateTree(window);
  }
  system.NotifyWatchers(window, show ? WindowChange::Shown : WindowChange::Hidden);
  return wasVisible;
}

bool IsWindowVisible(WindowHandle window) {
  if (!IsWindow(window)) return false;
  // Visible itself and every parent visible, none of them being destroyed.
  for (HWND w = ToHwnd(window); w != nullptr; w = IsChildStyle(w) ? ::GetParent(w) : nullptr) {
    if ((SystemStyle(w) & WS_VISIBLE) == 0) return false;
    if (WindowRecord* record = WindowSystem::Get().Find(w); record != nullptr && record->destroying) return false;
  }
  return true;
}

bool EnableWindow(WindowHandle window, bool enable) {
  if (!OnThread("a window function") || !IsWindow(window)) return false;
  HWND hwnd = ToHwnd(window);
  const bool wasDisabled = ::IsWindowEnabled(hwnd) == FALSE;
  if (wasDisabled != enable) return wasDisabled;
  if (!enable) w32::WindowDisabled(hwnd);
  ::EnableWindow(hwnd, enable ? TRUE : FALSE);  // WM_ENABLE: our Enable
  return wasDisabled;
}

bool IsWindowEnabled(WindowHandle window) {
  return IsWindow(window) && ::IsWindowEnabled(ToHwnd(window)) != FALSE;
}

bool MoveWindow(WindowHandle window, const Rect& rect, bool repaint) {
  if (!OnThread("MoveWindow") || !IsWindow(window)) return false;
  HWND hwnd = ToHwnd(window);
  const Rect old = w32::RelativeRect(hwnd);
  const Rect place = NormalisedRect(rect);
  const bool changed = old.x != place.x || old.y != place.y || old.width != place.width ||
                       old.height != place.height;
  WindowRecord* record = WindowSystem::Get().Find(window);
  // A window that is not opaque shows what lies beneath it, which differs at the new place: user32 must
  // not move its old pixels along (it is shown afresh from its surface, without a paint of ours).
  UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
  if (record != nullptr && !record->Opaque()) flags |= SWP_NOCOPYBITS;
  ::SetWindowPos(hwnd, nullptr, place.x, place.y, place.width, place.height, flags);  // Move, Size
  if (repaint && changed && IsWindow(window)) InvalidateRect(window, std::nullopt, true);
  return true;
}

bool SetZOrder(WindowHandle window, ZOrder::Place place) {
  if (!OnThread("a window function") || !IsWindow(window)) return false;
  constexpr UINT kFlags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
  HWND hwnd = ToHwnd(window);
  if (!IsChildStyle(hwnd)) w32::SyncWithDisplay();
  if (place == ZOrder::Top && !IsChildStyle(hwnd)) {
    // A top-level window comes up with the windows of its stack: those it owns go to the top first, bottom
    // to top, then the window itself, which user32 keeps beneath them (raised alone, an owner would stay
    // beneath windows that lie between it and its owned ones).
    std::vector<HWND> owned;
    for (WindowHandle top : GetTopLevelWindows()) {
      HWND w = ToHwnd(top);
      if (w != hwnd && StackRoot(w) == hwnd) owned.push_back(w);
    }
    for (HWND w : owned) ::SetWindowPos(w, HWND_TOP, 0, 0, 0, 0, kFlags);
    const bool placed = ::SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, kFlags) != FALSE;  // beneath them
    if (placed && !owned.empty()) RestackOnDisplay(hwnd);
    return placed;
  }
  const bool placed =
      ::SetWindowPos(hwnd, place == ZOrder::Top ? HWND_TOP : HWND_BOTTOM, 0, 0, 0, 0, kFlags) != FALSE;
  if (placed && place == ZOrder::Bottom && !IsChildStyle(hwnd)) RestackOnDisplay(hwnd);
  return placed;
}

bool SetZOrderAfter(WindowHandle window, WindowHandle insertAfter) {
  if (!OnThread("a window function") || !IsWindow(window) || !IsWindow(insertAfter) || window == insertAfter)
    return false;
  HWND hwnd = ToHwnd(window), after = ToHwnd(insertAfter);
  if (IsChildStyle(hwnd) != IsChildStyle(after)) return false;
  if (IsChildStyle(hwnd) && ::GetParent(hwnd) != ::GetParent(after)) return false;
  if (!IsChildStyle(hwnd)) w32::SyncWithDisplay();
  // "After" in user32's terms is directly below.
  const bool placed =
      ::SetWindowPos(hwnd, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE) != FALSE;
  if (placed && !IsChildStyle(hwnd)) RestackOnDisplay(hwnd);
  return placed;
}

Rect GetClientRect(WindowHandle window) {
  RECT r{};
  if (!IsWindow(window) || !::GetClientRect(ToHwnd(window), &r)) return Rect{};
  return Rect::FromLTRB(0, 0, r.right, r.bottom);
}

Rect GetWindowRect(WindowHandle window) {
  RECT r{};
  if (!IsWindow(window) || !::GetWindowRect(ToHwnd(window), &r)) return Rect{};
  return Rect::FromLTRB(r.left, r.top, r.right, r.bottom);
}

Rect GetWindowRelativeRect(WindowHandle window) {
  return IsWindow(window) ? w32::RelativeRect(ToHwnd(window)) : Rect{};
}

Point ClientToScreen(WindowHandle window, Point p) {
  POINT q{p.x, p.y};
  if (IsWindow(window)) ::ClientToScreen(ToHwnd(window), &q);
  return Point{q.x, q.y};
}

Point ScreenToClient(WindowHandle window, Point p) {
  POINT q{p.x, p.y};
  if (IsWindow(window)) ::ScreenToClient(ToHwnd(window), &q);
  return Point{q.x, q.y};
}

bool SetWindowText(WindowHandle window, std::u16string_view text) {
  if (!OnThread("SetWindowText") || !IsWindow(window)) return false;
  const std::u16string copy(text);
  if (WindowSystem::Get().Find(window) == nullptr)
    return ::SetWindowTextW(ToHwnd(window), reinterpret_cast<const wchar_t*>(copy.c_str())) != FALSE;
  return WindowSystem::Get().Send(window, Msg::SetText, 0, reinterpret_cast<LParam>(&copy)) != 0;
}

std::u16string GetWindowText(WindowHandle window) {
  if (!IsWindow(window)) return {};
  HWND hwnd = ToHwnd(window);
  const int length = ::GetWindowTextLengthW(hwnd);
  if (length <= 0) return {};
  std::u16string text(static_cast<std::size_t>(length) + 1, u'\0');
  const int got = ::GetWindowTextW(hwnd, reinterpret_cast<wchar_t*>(text.data()), length + 1);
  text.resize(static_cast<std::size_t>(std::max(0, got)));
  return text;
}

bool SetWindowRegion(WindowHandle window, std::optional<Region> region, bool redraw) {
  if (!OnThread("a window function") || !IsWindow(window)) return false;
  HRGN rgn = nullptr;
  if (region) {
    const Rect& b = region->bounds;
    // CreateRoundRectRgn leaves out the right and bottom edges of its rectangle: one more keeps them.
    rgn = region->ellipseWidth > 0 && region->ellipseHeight > 0
              ? ::CreateRoundRectRgn(b.Left(), b.Top(), b.Right() + 1, b.Bottom() + 1, region->ellipseWidth,
                                     region->ellipseHeight)
              : ::CreateRectRgn(b.Left(), b.Top(), b.Right(), b.Bottom());
  }
  if (!::SetWindowRgn(ToHwnd(window), rgn, redraw ? TRUE : FALSE)) {  // user32 owns the region now
    if (rgn != nullptr) ::DeleteObject(rgn);
    return false;
  }
  if (WindowRecord* record = WindowSystem::Get().Find(window)) record->region = region;
  WindowSystem::Get().NotifyWatchers(window, WindowChange::Region);
  return true;
}

std::optional<Region> GetWindowRegion(WindowHandle window) {
  WindowRecord* record = WindowSystem::Get().Find(window);
  return record != nullptr && !record->destroying ? record->region : std::nullopt;
}

Result SendMessage(WindowHandle window, MessageId id, WParam wParam, LParam lParam) {
  if (!OnThread("SendMessage")) return 0;
  auto& system = WindowSystem::Get();
  if (system.Find(window) != nullptr) return system.Send(window, id, wParam, lParam);
  // A window that is not ours gets the message as it stands, through user32.
  if (window == nullptr || !::IsWindow(ToHwnd(window))) return 0;
  return static_cast<Result>(
      ::SendMessageW(ToHwnd(window), id, static_cast<WPARAM>(wParam), static_cast<LPARAM>(lParam)));
}

// Any thread. A window of ours takes posts while it lives and is not being destroyed; its messages wait
// in the loop's own queue, in posting order with everything else posted, and a message whose window went
// before delivery is handed to its drop handler. A window that is not ours gets it through user32.
bool PostMessage(WindowHandle window, MessageId id, WParam wParam, LParam lParam,
                 DropHandler releaseIfDropped) {
  if (window == nullptr) return false;
  if (WindowSystem::Get().AcceptsPosts(window)) {
    detail::LoopAccess::PostWindowMessage(Message{window, id, wParam, lParam}, std::move(releaseIfDropped));
    return true;
  }
  HWND hwnd = ToHwnd(window);
  DWORD process = 0;
  if (!::IsWindow(hwnd) || ::GetWindowThreadProcessId(hwnd, &process) == 0) return false;
  // Ours once and being destroyed: refused, as a post to a window that is going.
  if (process == ::GetCurrentProcessId()) {
    wchar_t name[32] = {};
    ::GetClassNameW(hwnd, name, 32);
    if (std::wstring_view(name) == w32::WindowClassName()) return false;
  }
  return ::PostMessageW(hwnd, id, static_cast<WPARAM>(wParam), static_cast<LPARAM>(lParam)) != FALSE;
}

Result NotifyParentCommand(WindowHandle control, int code) {
  if (!IsWindow(control) || !IsChildStyle(ToHwnd(control))) return 0;
  WindowHandle parent = ToHandle(::GetParent(ToHwnd(control)));
  return SendMessage(parent, Msg::Command, PackCommand(GetDlgCtrlID(control), code),
                     reinterpret_cast<LParam>(control));
}

// The header has NMHDR's layout (the window, the id, the code), so a parent that is not ours reads it.
Result SendNotify(WindowHandle control, NotifyHeader& header) {
  if (!IsWindow(control) || !IsChildStyle(ToHwnd(control))) return 0;
  WindowHandle parent = ToHandle(::GetParent(ToHwnd(control)));
  header.from = control;
  header.id = GetDlgCtrlID(control);
  return SendMessage(parent, Msg::Notify, static_cast<WParam>(header.id), reinterpret_cast<LParam>(&header));
}

// Only a parent of ours understands our colour request; another answers with the defaults.
const Brush* RequestControlColours(WindowHandle control, MessageId request, ControlColours& colours) {
  if (!IsWindow(control) || !IsChildStyle(ToHwnd(control))) return nullptr;
  WindowHandle parent = ToHandle(::GetParent(ToHwnd(control)));
  if (WindowSystem::Get().Find(parent) == nullptr) return nullptr;
  const Result answer = SendMessage(parent, request, reinterpret_cast<WParam>(&colours),
                                    reinterpret_cast<LParam>(control));
  return reinterpret_cast<const Brush*>(answer);
}

bool SetTimer(WindowHandle window, int id, int elapseMs) {
  if (!OnThread("SetTimer") || WindowSystem::Get().Find(window) == nullptr || !IsWindow(window)) return false;
  detail::LoopAccess::SetWindowTimer(window, id, elapseMs);
  return true;
}

bool KillTimer(WindowHandle window, int id) {
  return OnThread("KillTimer") && detail::LoopAccess::KillWindowTimer(window, id);
}

bool WatchWindow(WindowHandle listener, WindowHandle watched) {
  if (!OnThread("a window function")) return false;
  auto& system = WindowSystem::Get();
  WindowRecord* record = system.Find(watched);
  if (record == nullptr || record->destroying || system.Find(listener) == nullptr || !IsWindow(listener) ||
      listener == watched)
    return false;
  auto& list = record->watchers;
  if (std::find(list.begin(), list.end(), ToHwnd(listener)) == list.end()) list.push_back(ToHwnd(listener));
  return true;
}

bool UnwatchWindow(WindowHandle listener, WindowHandle watched) {
  if (!OnThread("a window function")) return false;
  WindowRecord* record = WindowSystem::Get().Find(watched);
  if (record == nullptr) return false;
  auto& list = record->watchers;
  auto it = std::find(list.begin(), list.end(), ToHwnd(listener));
  if (it == list.end()) return false;
  list.erase(it);
  return true;
}

bool CenterWindow(WindowHandle window, WindowHandle over) {
  if (!IsWindow(window) || !IsWindow(over)) return false;
  const Rect target = GetWindowRect(over);
  const Rect own = GetWindowRelativeRect(window);
  const int w = own.width, h = own.height;
  Point at{target.Left() + (target.width - w) / 2, target.Top() + (target.height - h) / 2};
  if (IsChildStyle(ToHwnd(window))) at = ScreenToClient(ToHandle(::GetParent(ToHwnd(window))), at);
  return MoveWindow(window, Rect{at.x, at.y, w, h}, true);
}

}  // namespace win
