#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gfx/Colour.h"
#include "win/Message.h"
#include "win/Region.h"

namespace gfx {
class Canvas;
class Surface;
}  // namespace gfx

namespace win {

// Releases what a posted message carries when it is never delivered: its window went before the loop
// reached it. It runs once, on the window thread, with the message as it was posted.
using DropHandler = std::function<void(const Message&)>;

// Window styles. Child windows live in their parent's client area; any other window is top-level (a
// popup) and the window given as parent at creation becomes its owner.
namespace Style {
constexpr std::uint32_t Child = 0x40000000;
constexpr std::uint32_t Popup = 0x80000000;
constexpr std::uint32_t Visible = 0x10000000;
constexpr std::uint32_t Disabled = 0x08000000;
constexpr std::uint32_t ClipSiblings = 0x04000000;
constexpr std::uint32_t ClipChildren = 0x02000000;
constexpr std::uint32_t SysMenu = 0x00080000;
constexpr std::uint32_t TabStop = 0x00010000;
// The shape every child window of the module is created with.
constexpr std::uint32_t StandardChild = Child | ClipSiblings | ClipChildren;
}  // namespace Style

namespace ExStyle {
constexpr std::uint32_t TopMost = 0x00000008;      // above every window that is not top-most
constexpr std::uint32_t Transparent = 0x00000020;  // never hit by the mouse (shadows, tooltips)
// The window paints every pixel it repaints, opaque (as every Win32 window does). Its surface then
// replaces what is beneath it instead of being blended over it, and what it hides is not composed: set
// it on large windows that fill their background. Without it a window's surface has per-pixel alpha,
// starts each paint transparent, and lets its parent show where it paints nothing.
constexpr std::uint32_t Opaque = 0x10000000;
}  // namespace ExStyle

// Threads (docs/window-system.md, Threads): every function of this header belongs to the window thread
// and is checked (a call from another thread is reported; debug and sanitizer builds stop, optimised
// builds refuse it as for a stale handle), except PostMessage, which is safe from any thread, and the
// destructor of a Window that still has its window, which cannot be refused and ends the process in
// every build when it runs on another thread.
//
// The base of every window class. A derived class answers messages in ProcessMessage (its message map);
// whatever it leaves unhandled (returns false) goes to default processing (DefaultProcessing below).
// The object owns its window: destroying the object destroys the window, and a destroyed window leaves
// the object reusable for another Create.
class Window {
 public:
  Window();
  // Destroys the window. On the window thread only: on another thread it ends the process (the window
  // would otherwise dispatch into the freed object).
  virtual ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Creates the window. With Style::Child, `parent` is the parent and `rect` is in its client
  // coordinates; otherwise `parent` (may be null) is the owner and `rect` is in screen coordinates.
  // Sends Create (lParam: CreateParams*; answer -1 to refuse), then Size and Move, then shows the window
  // if the style has Style::Visible. Returns the handle, or null when creation failed (refused, a child
  // without a live parent, or an object that already has a window).
  WindowHandle Create(WindowHandle parent, const Rect& rect, std::u16string_view text = {},
                      std::uint32_t style = Style::StandardChild, std::uint32_t exStyle = 0, int id = 0,
                      void* createParam = nullptr);
  bool DestroyWindow();

  WindowHandle Handle() const { return handle_; }
  operator WindowHandle() const { return handle_; }
  bool IsWindow() const;

  // Conveniences over the free functions below, for the window's own handle.
  bool ShowWindow(bool show);
  bool MoveWindow(const Rect& rect, bool repaint = true);
  bool EnableWindow(bool enable);
  bool IsWindowVisible() const;
  bool IsWindowEnabled() const;
  Rect GetClientRect() const;
  Rect GetWindowRect() const;
  void Invalidate(bool erase = true);
  void InvalidateRect(const Rect& rect, bool erase = true);
  void UpdateWindow();
  bool SetTimer(int id, int elapseMs);
  bool KillTimer(int id);
  Result SendMessage(MessageId id, WParam wParam = 0, LParam lParam = 0);
  bool PostMessage(MessageId id, WParam wParam = 0, LParam lParam = 0, DropHandler releaseIfDropped = {});
  WindowHandle GetDlgItem(int id) const;
  WindowHandle GetParent() const;
  bool SetWindowText(std::u16string_view text);
  std::u16string GetWindowText() const;

  // The class background, used by the default handling of EraseBackground. Without one the erased area
  // stays transparent and shows what is beneath the window.
  void SetBackgroundColour(std::optional<gfx::Colour> colour);
  // Adds or removes ExStyle::Opaque (before or after creation).
  void SetOpaque(bool opaque);

 protected:
  // The message map. Return true when handled (with `result` set, see Handled).
  virtual bool ProcessMessage(const Message& m, Result& result);
  // Default processing: reflects Command and Notify messages to the child control that sent them (as
  // Msg::ReflectedCommand / ReflectedNotify), then the system defaults (erase with the class background,
  // a double-click as a second button-down, Close destroys the window, NcLButtonDown on the caption
  // drags the window, SetCursor and MouseWheel go to the parent first, SetCursor then sets the arrow).
  virtual Result DefaultProcessing(const Message& m);
  // The last message the window receives, after Destroy; the handle is already stale.
  virtual void OnFinalMessage() {}

 private:
  friend class WindowSystem;
  Result Dispatch(const Message& m);

  WindowHandle handle_ = nullptr;
  std::optional<gfx::Colour> background_;
  bool opaque_ = false;
};

// Painting. Constructed in a Paint handler; its canvas draws into the window's backing surface, clipped
// to the invalid parts (client coordinates), and marks them for composition. Outside a Paint message it
// paints the whole client area.
class PaintScope {
 public:
  explicit PaintScope(WindowHandle window);
  ~PaintScope();
  PaintScope(const PaintScope&) = delete;
  PaintScope& operator=(const PaintScope&) = delete;

  gfx::Canvas& Canvas() { return *canvas_; }
  const Rect& InvalidRect() const { return invalid_; }  // the bounding rectangle of the invalid parts
  const std::vector<Rect>& InvalidParts() const { return parts_; }
  Rect ClientRect() const;

 private:
  WindowHandle window_;
  Rect invalid_;
  std::vector<Rect> parts_;
  // Kept alive while the canvas draws into it: the window may be resized or destroyed during the paint.
  std::shared_ptr<gfx::Surface> surface_;
  bool scratch_ = false;
  std::unique_ptr<gfx::Canvas> canvas_;
};

// --- Operations on handles (Win32 names). A stale or null handle is "no window": queries answer empty
// values, actions answer false and do nothing.
bool IsWindow(WindowHandle window);
Window* FromHandle(WindowHandle window);
bool DestroyWindow(WindowHandle window);

// As Win32: the parent of a child window, the owner of an owned top-level window, else null.
WindowHandle GetParent(WindowHandle window);
// The owner of a top-level window (always a top-level window: an owner given as a child at creation is
// its top-level ancestor); null for children.
WindowHandle GetOwner(WindowHandle window);
// True when `window` is a child of `parent` or lies deeper in its children (owned windows are not).
bool IsChild(WindowHandle parent, WindowHandle window);
WindowHandle GetAncestorRoot(WindowHandle window);       // the top-level window that contains it
WindowHandle GetDlgItem(WindowHandle parent, int id);    // direct child with that control id
WindowHandle FindDescendant(WindowHandle root, int id);  // depth-first search of the whole subtree
int GetDlgCtrlID(WindowHandle window);
// Top-level windows bottom to top, as composed (owned windows above their owners, top-most last).
std::vector<WindowHandle> GetTopLevelWindows();
// Direct children, bottom to top.
std::vector<WindowHandle> GetChildWindows(WindowHandle parent);
std::uint32_t GetStyle(WindowHandle window);
std::uint32_t GetExStyle(WindowHandle window);

// Sends ShowWindow before the state changes (as Win32), then shows or hides. Hiding releases the capture
// when the window itself holds it (CaptureChanged tells it), and takes the focus from its tree (see
// SetFocus for where the focus goes). Answers whether the window was visible before.
bool ShowWindow(WindowHandle window, bool show);
bool IsWindowVisible(WindowHandle window);  // visible itself and every parent visible
// Disabling releases the capture when the window itself holds it and takes the focus from its tree.
bool EnableWindow(WindowHandle window, bool enable);
bool IsWindowEnabled(WindowHandle window);  // its own disabled style only (as Win32)
// Moves and resizes; `rect` is in the parent's client coordinates (screen coordinates for top-level
// windows). Sends Move and Size when they change; repaint invalidates the window.
bool MoveWindow(WindowHandle window, const Rect& rect, bool repaint = true);

namespace ZOrder {
enum Place { Top, Bottom };
}
bool SetZOrder(WindowHandle window, ZOrder::Place place);            // among its siblings
bool SetZOrderAfter(WindowHandle window, WindowHandle insertAfter);  // directly below insertAfter

Rect GetClientRect(WindowHandle window);  // {0, 0, width, height}
Rect GetWindowRect(WindowHandle window);  // screen coordinates
// The window's rectangle in its parent's client coordinates (screen coordinates for top-level windows).
Rect GetWindowRelativeRect(WindowHandle window);
Point ClientToScreen(WindowHandle window, Point p);
Point ScreenToClient(WindowHandle window, Point p);

// Sends SetText (lParam: const std::u16string*), whose default processing keeps the text as the window's
// and invalidates the window so that it repaints it; a control that shows its text in another form
// handles SetText, lets default processing keep it and derives what it shows. False when the window is
// gone or the handler answered 0.
bool SetWindowText(WindowHandle window, std::u16string_view text);
std::u16string GetWindowText(WindowHandle window);

// A window region clips the window (composition and hit-testing). Coordinates are the window's own.
bool SetWindowRegion(WindowHandle window, std::optional<Region> region, bool redraw = true);
std::optional<Region> GetWindowRegion(WindowHandle window);

Result SendMessage(WindowHandle window, MessageId id, WParam wParam = 0, LParam lParam = 0);
// Safe from any thread; the window thread's run loop delivers the message, in posting order with
// everything else posted (messages, RunLoop::PostTask, DispatchAsync). False when the handle names no
// window (null, stale or being destroyed): nothing is queued and the payload stays the caller's. A
// message accepted and then dropped because its window went meanwhile calls `releaseIfDropped`.
bool PostMessage(WindowHandle window, MessageId id, WParam wParam = 0, LParam lParam = 0,
                 DropHandler releaseIfDropped = {});
// For controls: sends Command to the parent with the control's id and a code (a button's click is
// NotifyParentCommand(button, Code::Clicked)).
Result NotifyParentCommand(WindowHandle control, int code);
// For controls: fills `from` and `id` of the header and sends Notify to the parent.
Result SendNotify(WindowHandle control, NotifyHeader& header);
// For controls: asks the parent for its colours (request: Msg::CtlColorStatic, CtlColorButton,
// CtlColorEdit or CtlColorListBox). `colours` holds the control's defaults and comes back adjusted;
// the answer is the brush to fill the background with (null: the control's own default).
const Brush* RequestControlColours(WindowHandle control, MessageId request, ControlColours& colours);

void InvalidateRect(WindowHandle window, const std::optional<Rect>& rect, bool erase = true);
void ValidateRect(WindowHandle window, const std::optional<Rect>& rect);
void UpdateWindow(WindowHandle window);                  // paints now if anything is invalid
std::optional<Rect> GetUpdateRect(WindowHandle window);  // the bounding rectangle of the invalid parts
// The backing surface of the client size (null for a window that is gone).
gfx::Surface* GetBackingSurface(WindowHandle window);

// Timers post Timer with their id every `elapseMs` until killed; setting an existing id re-arms it.
bool SetTimer(WindowHandle window, int id, int elapseMs);
bool KillTimer(WindowHandle window, int id);

// Mouse. The window losing the capture (to SetCapture, ReleaseCapture, hiding, disabling or destruction)
// hears CaptureChanged with the window taking it (or 0).
WindowHandle SetCapture(WindowHandle window);  // returns the previous capture
bool ReleaseCapture();
WindowHandle GetCapture();
namespace Track {
constexpr std::uint32_t Hover = 0x1;
constexpr std::uint32_t Leave = 0x2;
constexpr std::uint32_t Cancel = 0x80000000;
}  // namespace Track
constexpr int kDefaultHoverTimeMs = 400;
bool TrackMouseEvent(WindowHandle window, std::uint32_t flags, int hoverTimeMs = kDefaultHoverTimeMs);
Point GetCursorPos();  // screen coordinates of the last mouse event

// Cursors are a property without pixels here: windows set them (in answer to Msg::SetCursor, which the
// window under the mouse is sent before each uncaptured MouseMove), the X11 back end shows them.
enum class Cursor { Arrow, Hand, Wait, IBeam };
void SetCursor(Cursor cursor);
Cursor GetCursor();

// Focus for keys (delivered as KeyDown / Char to the focused window; with none, a dialog's keys go to
// the top-most enabled dialog, see Screen::Key). SetFocus sends KillFocus to the window losing it, then
// SetFocus to the one taking it; any live window may take it (a disabled one gets no keys). A focused
// window that is hidden, disabled or destroyed loses it and the focus becomes nothing, except when a
// top-level window holding the focus in its tree is hidden or destroyed: the focus goes back to the
// window it came from when it entered that tree (or, when nothing had it then, to the window of the
// owner's tree that last had it), if that is still a shown window.
WindowHandle SetFocus(WindowHandle window);
WindowHandle GetFocus();

// Following another window (a shadow follows its target): after `watched` moves, is resized, shown or
// hidden, gets another window region or begins its destruction, `listener` is sent
// Msg::WatchedWindowChanged with the WindowChange bits and the watched handle. Watching ends with
// either window or UnwatchWindow.
namespace WindowChange {
constexpr WParam Moved = 0x01;
constexpr WParam Sized = 0x02;
constexpr WParam Shown = 0x04;
constexpr WParam Hidden = 0x08;
constexpr WParam Region = 0x10;
constexpr WParam Destroyed = 0x20;
}  // namespace WindowChange
bool WatchWindow(WindowHandle listener, WindowHandle watched);
bool UnwatchWindow(WindowHandle listener, WindowHandle watched);

// Centres `window` over `over`'s window rectangle (integer division), keeping its size.
bool CenterWindow(WindowHandle window, WindowHandle over);

}  // namespace win
