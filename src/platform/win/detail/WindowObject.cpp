// The Window object's side of the window system, the same for every back end: the members that act on
// its own handle, the dispatch of a message to its message map, and default processing (reflection to
// the control that sent a notification, then the defaults our windows rely on). What these need of the
// back end's records is in detail/WindowBackend.h.

#include <cstdio>
#include <exception>
#include <string>

#include "gfx/Canvas.h"
#include "win/ContainedFailure.h"
#include "win/Window.h"
#include "win/detail/WindowBackend.h"

namespace win {

Window::Window() = default;

bool Window::DestroyWindow() { return win::DestroyWindow(handle_); }
bool Window::IsWindow() const { return win::IsWindow(handle_); }
bool Window::ShowWindow(bool show) { return win::ShowWindow(handle_, show); }
bool Window::MoveWindow(const Rect& rect, bool repaint) { return win::MoveWindow(handle_, rect, repaint); }
bool Window::EnableWindow(bool enable) { return win::EnableWindow(handle_, enable); }
bool Window::IsWindowVisible() const { return win::IsWindowVisible(handle_); }
bool Window::IsWindowEnabled() const { return win::IsWindowEnabled(handle_); }
Rect Window::GetClientRect() const { return win::GetClientRect(handle_); }
Rect Window::GetWindowRect() const { return win::GetWindowRect(handle_); }
void Window::Invalidate(bool erase) { win::InvalidateRect(handle_, std::nullopt, erase); }
void Window::InvalidateRect(const Rect& rect, bool erase) { win::InvalidateRect(handle_, rect, erase); }
void Window::UpdateWindow() { win::UpdateWindow(handle_); }
bool Window::SetTimer(int id, int elapseMs) { return win::SetTimer(handle_, id, elapseMs); }
bool Window::KillTimer(int id) { return win::KillTimer(handle_, id); }
Result Window::SendMessage(MessageId id, WParam wParam, LParam lParam) {
  return win::SendMessage(handle_, id, wParam, lParam);
}
bool Window::PostMessage(MessageId id, WParam wParam, LParam lParam, DropHandler releaseIfDropped) {
  return win::PostMessage(handle_, id, wParam, lParam, std::move(releaseIfDropped));
}
WindowHandle Window::GetDlgItem(int id) const { return win::GetDlgItem(handle_, id); }
WindowHandle Window::GetParent() const { return win::GetParent(handle_); }
bool Window::SetWindowText(std::u16string_view text) { return win::SetWindowText(handle_, text); }
std::u16string Window::GetWindowText() const { return win::GetWindowText(handle_); }

bool Window::ProcessMessage(const Message&, Result&) { return false; }

namespace {

// "window message 0x1 failed"
std::string MessageFailure(MessageId id) {
  char text[48];
  std::snprintf(text, sizeof text, "window message 0x%x failed", static_cast<unsigned>(id));
  return text;
}

// The control a notification came from, when it is a window other than the receiver.
WindowHandle NotifyingControl(const Message& m) {
  switch (m.id) {
    case Msg::Command:
    case Msg::CtlColorEdit:
    case Msg::CtlColorListBox:
    case Msg::CtlColorButton:
    case Msg::CtlColorStatic: return m.AsWindow();
    case Msg::Notify: return m.Notification() != nullptr ? m.Notification()->from : nullptr;
    default: return nullptr;
  }
}

// A child's parent, for the defaults that hand a message up; null for a top-level window.
WindowHandle ParentOfChild(WindowHandle window) {
  return (GetStyle(window) & Style::Child) != 0 ? win::GetParent(window) : nullptr;
}

}  // namespace

// A window class's handler is the plug-in's code running inside the host's loop: an exception it lets
// out ends that one message (answered 0), never the loop or the host around it.
Result Window::Dispatch(const Message& m) {
  try {
    Result result = 0;
    if (ProcessMessage(m, result)) return result;
    return DefaultProcessing(m);
  } catch (const std::exception& e) {
    ReportContainedFailure(MessageFailure(m.id) + ": " + e.what());
  } catch (...) {
    ReportContainedFailure(MessageFailure(m.id));
  }
  return 0;
}

Result Window::DefaultProcessing(const Message& m) {
  if (WindowHandle control = NotifyingControl(m);
      control != nullptr && control != m.window && detail::IsOwnWindow(control) && win::IsWindow(control)) {
    return win::SendMessage(control, Msg::Reflect + m.id, m.wParam, m.lParam);
  }
  switch (m.id) {
    case Msg::EraseBackground: {
      auto* canvas = m.EraseCanvas();
      if (const std::optional<gfx::Colour> background = detail::ClassBackground(m.window);
          canvas != nullptr && background) {
        canvas->FillRect(win::GetClientRect(m.window), *background);
      }
      return 1;
    }
    case Msg::Paint: {
      PaintScope paint(m.window);
      return 0;
    }
    case Msg::LButtonDblClk: return win::SendMessage(m.window, Msg::LButtonDown, m.wParam, m.lParam);
    // As DefWindowProc: the parent first (non-zero: it set the cursor), then the arrow.
    case Msg::SetCursor: {
      const WindowHandle parent = ParentOfChild(m.window);
      if (parent != nullptr && detail::IsOwnWindow(parent) &&
          win::SendMessage(parent, Msg::SetCursor, m.wParam, m.lParam) != 0) {
        return 1;
      }
      win::SetCursor(Cursor::Arrow);
      return 0;
    }
    // As DefWindowProc: a child hands the wheel to its parent, so a list scrolls whichever of its parts
    // the mouse is over.
    case Msg::MouseWheel: {
      const WindowHandle parent = ParentOfChild(m.window);
      return parent != nullptr ? win::SendMessage(parent, Msg::MouseWheel, m.wParam, m.lParam) : 0;
    }
    case Msg::Close: win::DestroyWindow(m.window); return 0;
    case Msg::SetText:
      if (auto* text = m.PointerAs<const std::u16string>()) {
        detail::KeepWindowText(m.window, *text);
        win::InvalidateRect(m.window, std::nullopt, true);
      }
      return 1;
    case Msg::NcLButtonDown:
      if (m.wParam == HitTest::Caption) detail::BeginCaptionDrag(GetAncestorRoot(m.window));
      return 0;
    case Msg::InitDialog: return 1;
    default: return detail::SystemDefaultProcessing(m);
  }
}

}  // namespace win
