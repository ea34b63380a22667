#pragma once

// Internal to the Win32 back end: what the window system keeps beside each HWND of ours (the record),
// the one window class and its window procedure, and the helpers the back-end sources share.

#include "win/win32/SystemHeaders.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "gfx/Surface.h"
#include "win/Window.h"
#include "win/detail/InputState.h"
#include "win/detail/PaintState.h"
#include "win/detail/PostableHandles.h"

namespace win {

namespace w32 {
struct CreateContext;
}

inline HWND ToHwnd(WindowHandle handle) { return reinterpret_cast<HWND>(handle); }
inline WindowHandle ToHandle(HWND hwnd) { return reinterpret_cast<WindowHandle>(hwnd); }

// What the window system keeps for a window of ours. Windows that are not ours (the host's) have no
// record: the functions on handles answer for them from user32 alone.
struct WindowRecord : detail::PaintState {
  HWND hwnd = nullptr;
  Window* object = nullptr;
  // The message map's entry in the copy of the platform that made the window (a host's or tarvel.dll's):
  // what the object's handlers throw is contained there, by the code of the copy it was thrown in.
  Result (*dispatch)(Window& window, const Message& m) = nullptr;
  std::uint32_t exStyle = 0;  // ours, ExStyle::Opaque included (user32 has no such bit)
  std::uint32_t keptStyle = 0;  // style bits of ours that user32 is not given (see Window::Create)
  std::optional<gfx::Colour> background;
  std::optional<Region> region;
  std::vector<HWND> watchers;             // WatchWindow listeners
  Rect sentRect{0, 0, -1, -1};            // the place and size last told (Move, Size)
  int id = 0;                              // the control id (top-level windows have one too)
  bool destroying = false;
  bool destroySent = false;  // Destroy told (user32 sends no WM_DESTROY to a window refused at WM_CREATE)
  w32::CreateContext* creating = nullptr;  // during CreateWindowEx, for WM_CREATE
  detail::FocusMemory focus;  // top-level windows

  bool Opaque() const { return (exStyle & ExStyle::Opaque) != 0; }
};

// The friend of win::Window: the back end's access to a window object's private parts.
class WindowSystem {
 public:
  static WindowSystem& Get();

  WindowRecord* Find(WindowHandle handle);
  WindowRecord* Find(HWND hwnd) { return Find(ToHandle(hwnd)); }
  WindowRecord& Add(HWND hwnd, Window* object, std::uint32_t exStyle);
  void Remove(HWND hwnd);

  // Any thread: whether a message posted now has a window to go to (see win::PostMessage).
  bool AcceptsPosts(WindowHandle handle) const;
  void StopPosts(WindowHandle handle);

  // Sends one of our messages to a window of ours (0 for a window that is not ours or is gone).
  Result Send(WindowHandle handle, MessageId id, WParam wParam, LParam lParam);
  // Delivers a posted message; false (nothing sent) when its window is gone or going.
  bool Deliver(const Message& m);
  // Tells the window's watchers what changed.
  void NotifyWatchers(WindowHandle handle, WParam changes);

  // A message to the record's window object, through the copy of the platform that made it.
  static Result DispatchTo(WindowRecord& record, const Message& m) {
    return record.dispatch(*record.object, m);
  }
  // This copy's dispatch entry, which Add keeps in the record.
  static Result DispatchHere(Window& window, const Message& m) { return window.Dispatch(m); }
  static void SetHandle(Window& window, WindowHandle handle) { window.handle_ = handle; }
  static void CallFinalMessage(Window& window) { window.OnFinalMessage(); }
  static std::optional<gfx::Colour> Background(const Window& window) { return window.background_; }
  static bool Opaque(const Window& window) { return window.opaque_; }

  const std::shared_ptr<gfx::Surface>& EnsureSurface(WindowRecord& record);

 private:
  WindowSystem() = default;
  // Shared by every copy of the platform in the process (see Get): one build, one layout.
  std::unordered_map<HWND, std::unique_ptr<WindowRecord>> records_;
  detail::PostableHandles postable_;
};

namespace w32 {

// The module (DLL or program) that holds this code: windows of our class are registered with it.
HINSTANCE Instance();
// The one window class of every window object ("TarvelWindow"), registered on first use.
const wchar_t* WindowClassName();
LRESULT CALLBACK WindowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// What Window::Create hands to the window procedure through CreateWindowEx.
struct CreateContext {
  Window* object = nullptr;
  CreateParams params;
  std::uint32_t exStyle = 0;
  int id = 0;
  std::uint32_t keptStyle = 0;
};

// The raw message that default processing of the message being dispatched may hand to DefWindowProc.
struct RawMessage {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};
// The innermost raw message being dispatched to `window` with our id `id`, if it is one.
const RawMessage* CurrentRaw(WindowHandle window, MessageId id);

// The window procedure's steps that Window.cpp also takes: telling a window its place and size when
// they changed, and the first steps of a destruction.
void SyncPlaceOf(HWND hwnd);
void BeginDestructionOf(HWND hwnd);

// The client rectangle's size and the place in the parent's client area (screen for top-level windows).
Rect RelativeRect(HWND hwnd);

// Painting (Paint.cpp): the window procedure's WM_PAINT and WM_PRINTCLIENT, and the resize of a backing
// surface that keeps what is still valid.
void OnPaint(WindowRecord& record);
void OnPrintClient(WindowRecord& record, HDC dc);
void ResizeSurface(WindowRecord& record, gfx::Size size);
// Shows the backing surface's part (client coordinates) on the window, over what lies beneath it for a
// window that is not opaque. With `descendants`, the shown descendants over that part show theirs again.
void Present(WindowRecord& record, HDC dc, const Rect& part);
void PresentDescendants(HWND hwnd, const Rect& part);

// Input (Input.cpp).
// The system's mouse and key messages are input only on the real clock: on the virtual clock (tests,
// scenarios) the UI driver's events through Screen are, and the pointer of the display is ignored.
bool SystemInputCounts();
// A window is going (destroyed), hidden or disabled: capture, tracking and focus that involve it end.
void WindowGoing(HWND hwnd);
void WindowHidden(HWND hwnd);
void WindowDisabled(HWND hwnd);
// The system's mouse messages, in screen coordinates, for the input code shared with the UI driver.
bool OnSystemMouse(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Screen (Screen.cpp): the colour shown beneath a top-level window that is not opaque.
gfx::Colour DesktopColour();
// The paint pass: WM_PAINT now to every window that waits for one, ours in composition order (parents
// before their children, top-level windows bottom to top). True when it painted.
bool PaintPass();
// Paint passes until nothing waits and the display caught up (before a screenshot). Once settled, it
// costs one question to the system until a window of ours hears of a change.
void PaintPending();
// The messages that the window procedure of our windows has been given so far: what changes a window
// (shown, moved, restacked, painted, destroyed) reaches it as a message.
std::uint64_t WindowMessageCount();
// The display's pending news (windows mapped, uncovered) taken in, before top-level windows are
// restacked and before the screen is read.
void SyncWithDisplay();

// The system's focus moved to or from a window of ours (real clock only: user32 follows ours).
void OnSystemFocus(HWND hwnd, bool gained, HWND other);

// Run loop (RunLoop.cpp): the hidden message-only window whose messages wake the loop and serve what
// was posted, also when the host's message loop (not ours) dispatches them.
HWND PumpWindow();

}  // namespace w32
}  // namespace win
