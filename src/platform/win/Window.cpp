/*
 * Creates, shows, moves, restacks, invalidates and destroys windows named by handles, and carries
 * messages between them. A handle is looked up in WindowSystem, whose record holds the window's
 * rectangle, style, text, children, damage and object; a failed lookup gives a neutral answer such
 * as null, 0 or an empty rectangle. Changes flow two ways: to the window and its watchers as
 * messages and notifications, and to the screen as dirty areas for the next composition. Message
 * handlers run inside these calls and may destroy the window, so code that sends a message looks
 * the record up again before using it.
 */
#include "win/Window.h"

#include <algorithm>

#include "gfx/Canvas.h"
#include "win/Dialog.h"
#include "win/RunLoop.h"
#include "win/Screen.h"
#include "win/detail/ClipboardOwner.h"
#include "win/detail/InputState.h"
#include "win/detail/LoopAccess.h"
#include "win/detail/PaintState.h"
#include "win/detail/ScreenInput.h"
#include "win/detail/ThreadAffinity.h"
#include "win/detail/WindowBackend.h"
#include "win/detail/WindowSystem.h"

namespace win {

// --- Window -------------------------------------------------------------------------------------------

Window::~Window() {
  // A null handle means there is no window to take down, because none was created or it has
  // already been destroyed.
  if (handle_ == nullptr) return;
  // Refused, the window would outlive its object and dispatch into freed memory.
  detail::RequireWindowThread("~Window");
  // The derived parts of the object are gone by now, so virtual calls made while this runs resolve
  // to Window's own versions. A derived class that must react to its destruction has to destroy
  // the window earlier.
  win::DestroyWindow(handle_);
}

// Registers the window hidden, lets the Create handler accept or refuse it, reports its size and
// position, and shows it last. The result is null whenever the window did not survive one of these
// steps.
WindowHandle Window::Create(WindowHandle parent, const Rect& rect, std::u16string_view text,
                            std::uint32_t style, std::uint32_t exStyle, int id, void* createParam) {
  detail::BindWindowThread();
  if (!detail::OnWindowThread("CreateWindow")) return nullptr;
  if (handle_ != nullptr) return nullptr;  // one window per object at a time
  auto& system = WindowSystem::Get();
  // A child cannot exist without a live parent, so a stale one fails the call; for other windows
  // the handle only names an owner and can be dropped.
  if ((style & Style::Child) != 0 && system.Find(parent) == nullptr) return nullptr;
  if (parent != nullptr && system.Find(parent) == nullptr) parent = nullptr;  // a stale owner: no owner

  const bool visible = (style & Style::Visible) != 0;
  if (opaque_) exStyle |= ExStyle::Opaque;
  // Visible is held back so that the handlers below run on a hidden window. ShowWindow at the end
  // then sees a real change; with the bit already set it would return early and neither raise nor
  // paint the window.
  WindowHandle handle = system.Register(this, parent, rect, style & ~Style::Visible, exStyle, id, text);
  // Stored before Create is sent, so that the handler can already use the object's own handle.
  handle_ = handle;
  system.Find(handle)->background = background_;

  // This lives on the stack and is passed by address, so a handler may read it only during the
  // Create message. Its style still contains Visible, unlike the record's.
  CreateParams params{createParam, parent, rect, style, id};
  // An answer of -1 vetoes the creation.
  if (system.Send(handle, Msg::Create, 0, reinterpret_cast<LParam>(&params)) == -1) {
    win::DestroyWindow(handle);
    return nullptr;
  }
  // The Create handler may have destroyed the window without answering -1.
  if (!win::IsWindow(handle)) return nullptr;
  system.Send(handle, Msg::Size, 0, PackSize(rect.width, rect.height));
  system.Send(handle, Msg::Move, 0, PackPoint(rect.Left(), rect.Top()));
  if (visible && win::IsWindow(handle)) win::ShowWindow(handle, true);
  return win::IsWindow(handle) ? handle : nullptr;
}

// The colour is kept in the object as well as in the record, so it can be set before the window
// exists; Create copies it over. Nothing is invalidated here, so pixels already painted stay until
// the next paint.
void Window::SetBackgroundColour(std::optional<gfx::Colour> colour) {
  background_ = colour;
  if (auto* data = WindowSystem::Get().Find(handle_)) data->background = colour;
}

void Window::SetOpaque(bool opaque) {
  opaque_ = opaque;
  if (auto* data = WindowSystem::Get().Find(handle_)) {
    data->exStyle = opaque ? (data->exStyle | ExStyle::Opaque) : (data->exStyle & ~ExStyle::Opaque);
    // The flag decides whether composition may skip what lies below this window, so its area has
    // to be composed again even though its own pixels are the same.
    WindowSystem::Get().MarkScreenDirty(handle_);
  }
}

// --- What the portable side of a window asks of the records ------------------------------------------

bool detail::IsOwnWindow(WindowHandle window) { return WindowSystem::Get().Find(window) != nullptr; }

// Empty has two meanings: the window is gone, or it has no background colour.
std::optional<gfx::Colour> detail::ClassBackground(WindowHandle window) {
  WindowData* data = WindowSystem::Get().Find(window);
  return data != nullptr ? data->background : std::nullopt;
}

// Writes the text that GetWindowText reads, without sending a message. SetWindowText itself stores
// nothing; it only sends SetText.
void detail::KeepWindowText(WindowHandle window, const std::u16string& text) {
  if (WindowData* data = WindowSystem::Get().Find(window)) data->text = text;
}

Result detail::SystemDefaultProcessing(const Message&) { return 0; }

// The record is itself the paint state, so the pointer is valid only until the window is
// unregistered. Null when there is no such window.
detail::PaintState* detail::PaintStateOf(WindowHandle window) { return WindowSystem::Get().Find(window); }

// The window must exist, since its record is dereferenced without a check. Resizing replaces the
// surface, so code that needs the pixels beyond that must hold its own shared_ptr.
const std::shared_ptr<gfx::Surface>& detail::BackingSurfaceOf(WindowHandle window) {
  return WindowSystem::Get().EnsureSurface(*WindowSystem::Get().Find(window));
}

// The screen composes the parts again.
void detail::ShowPainted(WindowHandle window, const PaintState&, const std::vector<Rect>& parts) {
  // The parts are relative to the window: with its origin at (100, 50), a part at (10, 10) is
  // marked at (110, 60).
  const Point origin = WindowSystem::Get().ScreenOrigin(window);
  for (const Rect& part : parts) ScreenInput::MarkDirty(part.Offset(origin.x, origin.y));
}

// --- Operations on handles -----------------------------------------------------------------------------

bool IsWindow(WindowHandle window) {
  // A window stops counting as one as soon as its destruction begins, although its record, and so
  // FromHandle, still answers until it is unregistered.
  WindowData* data = WindowSystem::Get().Find(window);
  return data != nullptr && !data->destroying;
}

Window* FromHandle(WindowHandle window) {
  WindowData* data = WindowSystem::Get().Find(window);
  return data != nullptr ? data->object : nullptr;
}

// Tears the window down in a fixed order, during which handlers and watchers may run. The record
// is looked up again after such steps, and a missing one means that the work was finished
// elsewhere, which counts as success.
bool DestroyWindow(WindowHandle window) {
  if (!detail::OnWindowThread("DestroyWindow")) return false;
  auto& system = WindowSystem::Get();
  WindowData* data = system.Find(window);
  if (data == nullptr || data->destroying) return false;
  // Set before anything else can run, so that a nested call for the same window returns false
  // instead of starting a second teardown.
  data->destroying = true;
  system.StopPosts(window);
  system.NotifyWatchers(window, WindowChange::Destroyed);
  data = system.Find(window);
  if (data == nullptr) return true;
  system.SiblingsChanged(*data);  // no longer shown
  // The area must be marked while the record still exists, because the rectangle comes from it.
  if (data->IsVisible()) system.MarkScreenDirty(window);
  detail::InputWindowGoing(window);
  detail::LoopAccess::KillWindowTimers(window);
  detail::ClipboardOpenerGoing(window);

  // Owned windows go first, then the window itself, then its children.
  for (WindowHandle o : system.OwnedWindows(*data)) win::DestroyWindow(o);

  system.Send(window, Msg::Destroy, 0, 0);
  data = system.Find(window);
  if (data == nullptr) return true;
  // A copy, because destroying a child changes the parent's own list during the loop.
  std::vector<WindowHandle> children = data->children;
  for (WindowHandle child : children) win::DestroyWindow(child);

  data = system.Find(window);
  if (data == nullptr) return true;
  // The object pointer is saved first, as the record is gone after Unregister. The handle is
  // cleared before the final message, so an object that is deleted there finds no window left to
  // destroy in its destructor.
  Window* object = data->object;
  system.Unregister(window);
  if (object != nullptr) {
    WindowSystem::ClearHandle(*object);
    WindowSystem::CallFinalMessage(*object);
  }
  return true;
}

// For a window that is not a child this answers the owner, so a result does not prove that the
// window lies inside the other one.
WindowHandle GetParent(WindowHandle window) {
  WindowData* data = WindowSystem::Get().Find(window);
  if (data == nullptr) return nullptr;
  return data->IsChild() ? data->parent : GetOwner(window);
}

// A window is not its own child, and descendants at any depth count.
bool IsChild(WindowHandle parent, WindowHandle window) {
  return window != parent && parent != nullptr && WindowSystem::Get().IsInSubtree(window, parent);
}

// An owner that is already being destroyed is reported as none.
WindowHandle GetOwner(WindowHandle window) {
  WindowData* data = WindowSystem::Get().Find(window);
  return data != nullptr && IsWindow(data->owner) ? data->owner : nullptr;
}

// Climbs parents only, never owners, so an owned popup is its own root.
WindowHandle GetAncestorRoot(WindowHandle window) {
  auto& system = WindowSystem::Get();
  WindowData* data = system.Find(window);
  while (data != nullptr && data->parent != nullptr) {
    window = data->parent;
    data = system.Find(window);
  }
  return data != nullptr ? window : nullptr;
}

// Looks at direct children only; when ids repeat, the first in the child list wins.
WindowHandle GetDlgItem(WindowHandle parent, int id) {
  auto& system = WindowSystem::Get();
  WindowData* data = system.Find(parent);
  if (data == nullptr) return nullptr;
  for (WindowHandle child : data->children) {
    if (WindowData* c = system.Find(child); c != nullptr && c->id == id) return child;
  }
  return nullptr;
}

// Checks all direct children before descending, then searches each child's subtree completely
// before the next. With children A and B, a match among A's grandchildren is therefore found
// before one directly under B.
WindowHandle FindDescendant(WindowHandle root, int id) {
  auto& system = WindowSystem::Get();
  WindowData* data = system.Find(root);
  if (data == nullptr) return nullptr;
  for (WindowHandle child : data->children) {
    if (WindowData* c = system.Find(child); c != nullptr && c->id == id) return child;
  }
  for (WindowHandle child : data->children) {
    if (WindowHandle found = FindDescendant(child, id)) return found;
  }
  return nullptr;
}

// A missing window also gives 0, so 0 alone does not show that the window exists.
int GetDlgCtrlID(WindowHandle window) {
  WindowData* data = WindowSystem::Get().Find(window);
  return data != nullptr ? data->id : 0;
}

std::vector<WindowHandle> GetTopLevelWindows() {
  if (!detail::OnWindowThread("GetTopLevelWindows")) return {};
  return WindowSystem::Get().CompositionOrder();
}

// Returns a copy, so the caller may create or destroy children while walking it.
std::vector<WindowHandle> GetChildWindows(WindowHandle parent) {
  WindowData* data = WindowSystem::Get().Find(parent);
  return data != nullptr ? data->children : std::vector<WindowHandle>{};
}

std::uint32_t GetStyle(WindowHandle window) {
  WindowData* data = WindowSystem::Get().Find(window);
  return data != nullptr ? data->style : 0;
}

std::uint32_t GetExStyle(WindowHandle window) {
  WindowData* data = WindowSystem::Get().Find(window);
  return data != nullptr ? data->exStyle : 0;
}

namespace {

// Children that are not visible are skipped with their subtrees; ShowWindow invalidates them when
// they are shown themselves.
void InvalidateTree(WindowHandle window) {
  InvalidateRect(window, std::nullopt, true);
  for (WindowHandle child : GetChildWindows(window)) {
    if (IsWindowVisible(child)) InvalidateTree(child);
  }
}

}  // namespace

// Returns whether the window was visible before, not whether the call succeeded, so false is also
// the normal answer when a hidden window is shown.
bool ShowWindow(WindowHandle window, bool show) {
  if (!detail::OnWindowThread("ShowWindow")) return false;
  auto& system = WindowSystem::Get();
  WindowData* data = system.Find(window);
  if (data == nullptr || data->destroying) return false;
  const bool wasVisible = data->IsVisible();
  if (wasVisible == show) return wasVisible;
  // As Win32's WM_SHOWWINDOW, told before the state changes; the handler may destroy the window, or
  // show or hide it itself.
  system.Send(window, Msg::ShowWindow, show ? 1 : 0, 0);
  // If the handler already brought about the requested state, the rest is skipped, so the change
  // is not applied and announced twice.
  data = system.Find(window);
  if (data == nullptr || data->destroying || data->IsVisible() == show) return wasVisible;
  system.SiblingsChanged(*data);
  if (show) {
    data->style |= Style::Visible;
    // Only windows that are not children are raised; a child keeps its place among its siblings.
    if (!data->IsChild()) system.BringToTop(window);
    // As a Win32 window has no pixels while hidden, a shown window and its children paint afresh.
    InvalidateTree(window);
  } else {
    if (data->IsVisible()) system.MarkScreenDirty(window);
    data->style &= ~Style::Visible;
    detail::InputWindowHidden(window);
  }
  system.MarkScreenDirty(window);
  system.NotifyWatchers(window, show ? WindowChange::Shown : WindowChange::Hidden);
  return wasVisible;
}

bool IsWindowVisible(WindowHandle window) { return WindowSystem::Get().IsShown(window); }

// Returns whether the window was disabled before, so true does not mean success.
bool EnableWindow(WindowHandle window, bool enable) {
  auto& system = WindowSystem::Get();
  WindowData* data = system.Find(window);
  if (data == nullptr || data->destroying) return false;
  const bool wasDisabled = data->IsDisabled();
  // The two flags are opposites, so a difference means there is nothing to do: a disabled window
  // (true) asked to disable (false) is already in that state, and no message is sent.
  if (wasDisabled != enable) return wasDisabled;
  if (enable) {
    data->style &= ~Style::Disabled;
  } else {
    data->style |= Style::Disabled;
    detail::InputWindowDisabled(window);
  }
  system.Send(window, Msg::Enable, enable ? 1 : 0, 0);
  return wasDisabled;
}

// Reads only the window's own flag; a disabled parent does not show here.
bool IsWindowEnabled(WindowHandle window) {
  WindowData* data = WindowSystem::Get().Find(window);
  return data != nullptr && !data->IsDisabled();
}

// Stores the new rectangle, carries the old pixels over, then tells the window and its watchers.
// Only real changes are reported, so a call with the current rectangle sends nothing.
bool MoveWindow(WindowHandle window, const Rect& rect, bool repaint) {
  if (!detail::OnWindowThread("MoveWindow")) return false;
  auto& system = WindowSystem::Get();
  WindowData* data = system.Find(window);
  if (data == nullptr || data->destroying) return false;
  const Rect old = data->rect;
  const bool moved = old.Left() != rect.Left() || old.Top() != rect.Top();
  const bool resized = old.width != rect.width || old.height != rect.height;
  // Marked once with the old rectangle and again below with the new one, so that both the
  // uncovered and the newly covered area are composed.
  if (data->IsVisible() && (moved || resized)) system.MarkScreenDirty(window);
  data->rect = NormalisedRect(rect);
  if (resized && data->surface) {
    // Keep what is still valid; the uncovered strips become invalid, as a resize exposes them.
    auto fresh =
        std::make_shared<gfx::Surface>(std::max(1, data->rect.width), std::max(1, data->rect.height));
    {
      // The inner scope ends the canvas before its surface is handed to the record.
      gfx::Canvas canvas(*fresh);
      canvas.DrawSurface(*data->surface, Point{0, 0}, std::nullopt, true);
    }
    data->surface = std::move(fresh);
    const int w = data->rect.width, h = data->rect.height;
    // Growing from 100 x 50 to 120 x 60 invalidates x 100 to 120 over the full height and y 50 to
    // 60 over the full width. Shrinking exposes nothing. These strips are invalidated even when
    // `repaint` is false.
    if (w > old.width) InvalidateRect(window, Rect::FromLTRB(old.width, 0, w, h), true);
    if (h > old.height) InvalidateRect(window, Rect::FromLTRB(0, old.height, w, h), true);
  }
  if (data->IsVisible() && (moved || resized)) system.MarkScreenDirty(window);
  if (repaint && (moved || resized)) InvalidateRect(window, std::nullopt, true);
  if (moved) system.Send(window, Msg::Move, 0, PackPoint(rect.Left(), rect.Top()));
  // The Move handler may have destroyed the window, hence the check before Size.
  if (resized && IsWindow(window)) system.Send(window, Msg::Size, 0, PackSize(rect.width, rect.height));
  if (moved || resized)
    system.NotifyWatchers(window, (moved ? WindowChange::Moved : 0) | (resized ? WindowChange::Sized : 0));
  return true;
}

bool SetZOrder(WindowHandle window, ZOrder::Place place) {
  auto& system = WindowSystem::Get();
  WindowData* data = system.Find(window);
  if (data == nullptr) return false;
  std::vector<WindowHandle>* list = system.SiblingList(*data);
  if (list == nullptr) return false;
  // Taken out first, so that the window is in the list exactly once after the insertion.
  list->erase(std::remove(list->begin(), list->end(), window), list->end());
  // The list runs from bottom to top, so the top place is its end.
  if (place == ZOrder::Top) {
    list->push_back(window);
  } else {
    list->insert(list->begin(), window);
  }
  system.MarkScreenDirty(window);
  return true;
}

bool SetZOrderAfter(WindowHandle window, WindowHandle insertAfter) {
  auto& system = WindowSystem::Get();
  WindowData* data = system.Find(window);
  WindowData* after = system.Find(insertAfter);
  // Both windows must share a parent and be of the same kind, since otherwise they are not in the
  // same sibling list and have no order between them.
  if (data == nullptr || after == nullptr || window == insertAfter || data->parent != after->parent ||
      data->IsChild() != after->IsChild()) {
    return false;
  }
  std::vector<WindowHandle>* list = system.SiblingList(*data);
  if (list == nullptr) return false;
  list->erase(std::remove(list->begin(), list->end(), window), list->end());
  // Searched only after the removal, which would invalidate an earlier iterator. From [A, B, C],
  // placing A after C leaves [B, C], then inserts before C: [B, A, C], with A directly below C.
  auto at = std::find(list->begin(), list->end(), insertAfter);
  list->insert(at, window);  // "after" in Win32 terms is below, and the list runs bottom to top
  system.MarkScreenDirty(window);
  return true;
}

// The client area is the whole window rectangle moved to (0, 0); no frame is subtracted.
Rect GetClientRect(WindowHandle window) {
  WindowData* data = WindowSystem::Get().Find(window);
  return data != nullptr ? Rect::FromLTRB(0, 0, data->rect.width, data->rect.height) : Rect{};
}

Rect GetWindowRect(WindowHandle window) {
  auto& system = WindowSystem::Get();
  return system.Find(window) != nullptr ? system.ScreenRect(window) : Rect{};
}

// Relative to the parent for a child, and in screen coordinates for a top-level window.
Rect GetWindowRelativeRect(WindowHandle window) {
  WindowData* data = WindowSystem::Get().Find(window);
  return data != nullptr ? data->rect : Rect{};
}

// Client and window share one origin, so with it at (100, 50) the client point (5, 5) becomes
// (105, 55).
Point ClientToScreen(WindowHandle window, Point p) {
  Point origin = WindowSystem::Get().ScreenOrigin(window);
  return Point{p.x + origin.x, p.y + origin.y};
}

Point ScreenToClient(WindowHandle window, Point p) {
  Point origin = WindowSystem::Get().ScreenOrigin(window);
  return Point{p.x - origin.x, p.y - origin.y};
}

bool SetWindowText(WindowHandle window, std::u16string_view text) {
  if (!detail::OnWindowThread("SetWindowText") || !IsWindow(window)) return false;
  // The message carries the address of a string object, which a view is not. The copy lives until
  // Send returns, so a handler must copy the text to keep it, and it stays intact if the view
  // refers to the window's current text.
  const std::u16string copy(text);
  return WindowSystem::Get().Send(window, Msg::SetText, 0, reinterpret_cast<LParam>(&copy)) != 0;
}

std::u16string GetWindowText(WindowHandle window) {
  WindowData* data = WindowSystem::Get().Find(window);
  return data != nullptr ? data->text : std::u16string();
}

bool SetWindowRegion(WindowHandle window, std::optional<Region> region, bool redraw) {
  auto& system = WindowSystem::Get();
  WindowData* data = system.Find(window);
  if (data == nullptr) return false;
  // The old shape is marked before it is replaced, whatever `redraw` says; that flag governs only
  // the mark after the change. An empty region returns the window to its full rectangle.
  if (data->IsVisible()) system.MarkScreenDirty(window);
  data->region = region;
  if (redraw) system.MarkScreenDirty(window);
  system.NotifyWatchers(window, WindowChange::Region);
  return true;
}

std::optional<Region> GetWindowRegion(WindowHandle window) {
  WindowData* data = WindowSystem::Get().Find(window);
  return data != nullptr ? data->region : std::nullopt;
}

// Runs the handler before returning. A refused call answers 0, which a handler may also answer.
Result SendMessage(WindowHandle window, MessageId id, WParam wParam, LParam lParam) {
  if (!detail::OnWindowThread("SendMessage")) return 0;
  return WindowSystem::Get().Send(window, id, wParam, lParam);
}

// Any thread: the window table is the window thread's, so the check reads the set of postable handles.
bool PostMessage(WindowHandle window, MessageId id, WParam wParam, LParam lParam,
                 DropHandler releaseIfDropped) {
  // On refusal the drop handler is not called here, so whatever the parameters point to remains
  // the caller's to release.
  if (window == nullptr || !WindowSystem::Get().AcceptsPosts(window)) return false;
  detail::LoopAccess::PostWindowMessage(Message{window, id, wParam, lParam}, std::move(releaseIfDropped));
  return true;
}

Result NotifyParentCommand(WindowHandle control, int code) {
  WindowData* data = WindowSystem::Get().Find(control);
  if (data == nullptr || data->parent == nullptr) return 0;
  return SendMessage(data->parent, Msg::Command, PackCommand(data->id, code),
                     reinterpret_cast<LParam>(control));
}

// Fills in the sender's handle and id; other fields are the caller's. The parent gets the caller's
// own header by address, so it can write answers into it but must not keep the pointer.
Result SendNotify(WindowHandle control, NotifyHeader& header) {
  WindowData* data = WindowSystem::Get().Find(control);
  if (data == nullptr || data->parent == nullptr) return 0;
  header.from = control;
  header.id = data->id;
  return SendMessage(data->parent, Msg::Notify, static_cast<WParam>(data->id),
                     reinterpret_cast<LParam>(&header));
}

// The parent may change `colours` in place and answers with the address of a brush, which must
// outlive the handler; 0 becomes null. Here the structure travels in wParam and the control in
// lParam.
const Brush* RequestControlColours(WindowHandle control, MessageId request, ControlColours& colours) {
  WindowData* data = WindowSystem::Get().Find(control);
  if (data == nullptr || data->parent == nullptr) return nullptr;
  Result answer = SendMessage(data->parent, request, reinterpret_cast<WParam>(&colours),
                              reinterpret_cast<LParam>(control));
  return reinterpret_cast<const Brush*>(answer);
}

void InvalidateRect(WindowHandle window, const std::optional<Rect>& rect, bool erase) {
  if (!detail::OnWindowThread("InvalidateRect")) return;
  WindowData* data = WindowSystem::Get().Find(window);
  if (data == nullptr) return;
  const Rect client = Rect::FromLTRB(0, 0, data->rect.width, data->rect.height);
  // No rectangle means the whole client area. In a window 100 wide, a rectangle from 90 to 130 is
  // cut to 90 to 100, and one entirely outside queues nothing.
  const Rect part = rect ? rect->Intersect(client) : client;
  if (part.IsEmpty()) return;
  AddDamage(data->invalid, part);
  // Once one pending request asks for erasing, later ones without it do not cancel that.
  data->erasePending = data->erasePending || erase;
  WindowSystem::Get().QueuePaint(*data);
  RunLoop::Get().WakeUp();
}

// Paints within this call instead of waiting for the run loop's paint pass.
void UpdateWindow(WindowHandle window) {
  if (detail::OnWindowThread("UpdateWindow")) WindowSystem::Get().PaintNow(window);
}

bool SetTimer(WindowHandle window, int id, int elapseMs) {
  // A window being destroyed is refused too. Its timers are removed before it gets Destroy, so a
  // handler for that message cannot leave a new one behind.
  if (!detail::OnWindowThread("SetTimer") || !IsWindow(window)) return false;
  detail::LoopAccess::SetWindowTimer(window, id, elapseMs);
  return true;
}

bool KillTimer(WindowHandle window, int id) {
  return detail::OnWindowThread("KillTimer") && detail::LoopAccess::KillWindowTimer(window, id);
}

bool WatchWindow(WindowHandle listener, WindowHandle watched) {
  auto& system = WindowSystem::Get();
  WindowData* data = system.Find(watched);
  if (data == nullptr || !IsWindow(listener) || listener == watched) return false;
  // Watching twice succeeds but adds no second entry, so one UnwatchWindow undoes it.
  if (std::find(data->watchers.begin(), data->watchers.end(), listener) == data->watchers.end())
    data->watchers.push_back(listener);
  return true;
}

bool UnwatchWindow(WindowHandle listener, WindowHandle watched) {
  WindowData* data = WindowSystem::Get().Find(watched);
  if (data == nullptr) return false;
  auto it = std::find(data->watchers.begin(), data->watchers.end(), listener);
  if (it == data->watchers.end()) return false;
  data->watchers.erase(it);
  return true;
}

bool CenterWindow(WindowHandle window, WindowHandle over) {
  auto& system = WindowSystem::Get();
  WindowData* data = system.Find(window);
  if (data == nullptr || system.Find(over) == nullptr) return false;
  Rect target = GetWindowRect(over);
  const int w = data->rect.width, h = data->rect.height;
  // With the target at 100 and 400 wide, a window 200 wide goes to 100 + (400 - 200) / 2 = 200. A
  // window larger than the target extends past it on both sides.
  int left = target.Left() + (target.width - w) / 2;
  int top = target.Top() + (target.height - h) / 2;
  // A child's rectangle is relative to its parent, so the screen position is converted: with the
  // parent at 50, a left of 200 becomes 150.
  if (data->IsChild()) {
    Point parentOrigin = system.ScreenOrigin(data->parent);
    left -= parentOrigin.x;
    top -= parentOrigin.y;
  }
  return MoveWindow(window, Rect::FromLTRB(left, top, left + w, top + h), true);
}

}  // namespace win
