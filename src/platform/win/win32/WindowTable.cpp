// The window table beside user32's and the window procedure of our one window class: it turns the
// system's WM_ messages into ours and our answers back.

#include "win/win32/WindowTable.h"

#include <algorithm>
#include <atomic>
#include <string>

#include "process/ProcessShared.h"
#include "win/Screen.h"
#include "win/detail/ThreadAffinity.h"

namespace win {

// One window table per process, shared with every other copy of the platform in it, so that a host's
// copy knows the module's windows. It lives as long as the process: windows outlive statics.
WindowSystem& WindowSystem::Get() {
  return process::Shared<WindowSystem>(process::Slot::WindowSystem,
                                       []() -> void* { return new WindowSystem(); });
}

WindowRecord* WindowSystem::Find(WindowHandle handle) {
  if (handle == nullptr || !detail::OnWindowThread("a window function")) return nullptr;
  auto it = records_.find(ToHwnd(handle));
  return it != records_.end() ? it->second.get() : nullptr;
}

WindowRecord& WindowSystem::Add(HWND hwnd, Window* object, std::uint32_t exStyle) {
  auto record = std::make_unique<WindowRecord>();
  record->hwnd = hwnd;
  record->object = object;
  record->exStyle = exStyle;
  record->dispatch = &DispatchHere;  // this copy's: Add runs in the window procedure of the window's class
  WindowRecord& added = *record;
  records_[hwnd] = std::move(record);
  postable_.Add(ToHandle(hwnd));
  return added;
}

void WindowSystem::Remove(HWND hwnd) {
  StopPosts(ToHandle(hwnd));
  records_.erase(hwnd);
}

bool WindowSystem::AcceptsPosts(WindowHandle handle) const { return postable_.Contains(handle); }

void WindowSystem::StopPosts(WindowHandle handle) { postable_.Remove(handle); }

Result WindowSystem::Send(WindowHandle handle, MessageId id, WParam wParam, LParam lParam) {
  WindowRecord* record = Find(handle);
  if (record == nullptr || record->object == nullptr) return 0;
  return DispatchTo(*record, Message{handle, id, wParam, lParam});
}

bool WindowSystem::Deliver(const Message& m) {
  WindowRecord* record = Find(m.window);
  if (record == nullptr || record->destroying || record->object == nullptr) return false;
  DispatchTo(*record, m);
  return true;
}

void WindowSystem::NotifyWatchers(WindowHandle handle, WParam changes) {
  WindowRecord* record = Find(handle);
  if (record == nullptr || record->watchers.empty()) return;
  // A copy: a listener may stop watching, or destroy either window, while it is told.
  const std::vector<HWND> watchers = record->watchers;
  for (HWND listener : watchers) {
    WindowRecord* l = Find(listener);
    if (l != nullptr && !l->destroying && l->object != nullptr) {
      DispatchTo(*l, Message{ToHandle(listener), Msg::WatchedWindowChanged, changes,
                             reinterpret_cast<LParam>(handle)});
    } else if (WindowRecord* watched = Find(handle)) {
      auto& list = watched->watchers;
      list.erase(std::remove(list.begin(), list.end(), listener), list.end());
    }
  }
}

const std::shared_ptr<gfx::Surface>& WindowSystem::EnsureSurface(WindowRecord& record) {
  RECT client{};
  ::GetClientRect(record.hwnd, &client);
  const int w = std::max<int>(1, client.right), h = std::max<int>(1, client.bottom);
  if (!record.surface || record.surface->Width() != w || record.surface->Height() != h)
    record.surface = std::make_shared<gfx::Surface>(w, h);
  return record.surface;
}

namespace w32 {

namespace {

constexpr wchar_t kClassName[] = L"TarvelWindow";

std::vector<RawMessage>& RawStack() {
  static std::vector<RawMessage> stack;  // the window thread's
  return stack;
}

// Dispatches one of our messages that stands for a raw one, which default processing may hand on.
Result DispatchRaw(WindowRecord& record, const Message& m, HWND hwnd, UINT message, WPARAM wParam,
                   LPARAM lParam) {
  RawStack().push_back(RawMessage{hwnd, message, wParam, lParam});
  const Result result = WindowSystem::DispatchTo(record, m);
  RawStack().pop_back();
  return result;
}

// Tells the window of its place and size when they differ from what it was last told: Move then Size,
// as Win32's WM_WINDOWPOSCHANGED (Size then Move the first time, as creation sends them).
void SyncPlace(HWND hwnd) {
  auto& system = WindowSystem::Get();
  WindowRecord* record = system.Find(hwnd);
  if (record == nullptr || record->destroying) return;
  const Rect now = RelativeRect(hwnd);
  const Rect before = record->sentRect;
  const bool first = before.width < 0;
  const bool moved = first || now.x != before.x || now.y != before.y;
  const bool resized = first || now.width != before.width || now.height != before.height;
  if (!moved && !resized) return;
  record->sentRect = now;
  if (resized && record->surface) ResizeSurface(*record, gfx::Size{now.width, now.height});
  const WindowHandle handle = ToHandle(hwnd);
  if (first) {
    system.Send(handle, Msg::Size, 0, PackSize(now.width, now.height));
    system.Send(handle, Msg::Move, 0, PackPoint(now.x, now.y));
    return;
  }
  if (moved) system.Send(handle, Msg::Move, 0, PackPoint(now.x, now.y));
  if (resized && system.Find(hwnd) != nullptr)
    system.Send(handle, Msg::Size, 0, PackSize(now.width, now.height));
  system.NotifyWatchers(handle, (moved ? WindowChange::Moved : 0) | (resized ? WindowChange::Sized : 0));
}

// The first steps of a window's destruction, whether DestroyWindow was called on it or on an owner or
// a parent: no more posts, its watchers told, its input state and timers gone.
void BeginDestruction(WindowRecord& record);

}  // namespace

void SyncPlaceOf(HWND hwnd) { SyncPlace(hwnd); }

HINSTANCE Instance() {
  static HINSTANCE instance = [] {
    HMODULE module = nullptr;
    ::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                         reinterpret_cast<LPCWSTR>(&Instance), &module);
    return static_cast<HINSTANCE>(module);
  }();
  return instance;
}

const wchar_t* WindowClassName() {
  static const bool registered = [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = 0;  // double-clicks are the input code's (LButtonDblClk), on either clock
    wc.lpfnWndProc = &WindowProcedure;
    wc.hInstance = Instance();
    wc.hCursor = nullptr;  // WM_SETCURSOR sets the window's own
    wc.hbrBackground = nullptr;
    wc.lpszClassName = kClassName;
    return ::RegisterClassExW(&wc) != 0 || ::GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
  }();
  (void)registered;
  return kClassName;
}

const RawMessage* CurrentRaw(WindowHandle window, MessageId id) {
  const auto& stack = RawStack();
  if (stack.empty()) return nullptr;
  const RawMessage& top = stack.back();
  return top.hwnd == ToHwnd(window) && top.message == id ? &top : nullptr;
}

Rect RelativeRect(HWND hwnd) {
  RECT r{};
  if (!::GetWindowRect(hwnd, &r)) return Rect{};
  if ((::GetWindowLongW(hwnd, GWL_STYLE) & WS_CHILD) != 0) {
    if (HWND parent = ::GetParent(hwnd)) ::MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&r), 2);
  }
  return Rect::FromLTRB(r.left, r.top, r.right, r.bottom);
}

namespace {

void BeginDestruction(WindowRecord& record) {
  if (record.destroying) return;
  record.destroying = true;
  const HWND hwnd = record.hwnd;
  auto& system = WindowSystem::Get();
  system.StopPosts(ToHandle(hwnd));
  system.NotifyWatchers(ToHandle(hwnd), WindowChange::Destroyed);
  WindowGoing(hwnd);
}

}  // namespace

void BeginDestructionOf(HWND hwnd) {
  if (WindowRecord* record = WindowSystem::Get().Find(hwnd)) BeginDestruction(*record);
}

namespace {

std::atomic<std::uint64_t> g_windowMessages{0};

}  // namespace

std::uint64_t WindowMessageCount() { return g_windowMessages.load(std::memory_order_relaxed); }

LRESULT CALLBACK WindowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  g_windowMessages.fetch_add(1, std::memory_order_relaxed);
  auto& system = WindowSystem::Get();
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    auto* context = static_cast<CreateContext*>(create->lpCreateParams);
    if (context != nullptr && context->object != nullptr) {
      WindowRecord& record = system.Add(hwnd, context->object, context->exStyle);
      record.background = WindowSystem::Background(*context->object);
      record.id = context->id;
      record.keptStyle = context->keptStyle;
      record.creating = context;
      ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&record));
      WindowSystem::SetHandle(*context->object, ToHandle(hwnd));
    }
    return ::DefWindowProcW(hwnd, message, wParam, lParam);
  }
  // The record that WM_NCCREATE stored with the window (windows of our class made by others have none).
  auto* record = reinterpret_cast<WindowRecord*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (record == nullptr || record->object == nullptr) {
    if (message == WM_NCDESTROY && record != nullptr) {
      ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
      system.Remove(hwnd);
    }
    return ::DefWindowProcW(hwnd, message, wParam, lParam);
  }
  const WindowHandle handle = ToHandle(hwnd);
  const Message m{handle, message, wParam, lParam};
  switch (message) {
    case WM_CREATE: {
      CreateParams* params = record->creating != nullptr ? &record->creating->params : nullptr;
      record->creating = nullptr;
      return system.Send(handle, Msg::Create, 0, reinterpret_cast<LParam>(params)) == -1 ? -1 : 0;
    }
    case WM_DESTROY:
      BeginDestruction(*record);
      record->destroySent = true;
      system.Send(handle, Msg::Destroy, 0, 0);
      return 0;
    case WM_NCDESTROY: {
      if (!record->destroySent) {  // refused at creation: user32 sent no WM_DESTROY
        BeginDestruction(*record);
        record->destroySent = true;
        system.Send(handle, Msg::Destroy, 0, 0);
      }
      Window* object = record->object;
      ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
      system.Remove(hwnd);
      WindowSystem::SetHandle(*object, nullptr);
      WindowSystem::CallFinalMessage(*object);
      return ::DefWindowProcW(hwnd, message, wParam, lParam);
    }
    case WM_PAINT: OnPaint(*record); return 0;
    case WM_ERASEBKGND: return 1;  // our paint erases (EraseBackground) into the backing surface
    case WM_PRINTCLIENT: OnPrintClient(*record, reinterpret_cast<HDC>(wParam)); return 0;
    case WM_WINDOWPOSCHANGED:
    case WM_SIZE:
    case WM_MOVE: SyncPlace(hwnd); return 0;
    case WM_SHOWWINDOW:
      if (lParam == 0) system.Send(handle, Msg::ShowWindow, wParam != 0 ? 1 : 0, 0);
      return 0;
    case WM_ENABLE: system.Send(handle, Msg::Enable, wParam != 0 ? 1 : 0, 0); return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      OnSystemFocus(hwnd, message == WM_SETFOCUS, reinterpret_cast<HWND>(wParam));
      return 0;
    case WM_SETTEXT: {
      const std::u16string text = lParam != 0 ? std::u16string(reinterpret_cast<const char16_t*>(lParam)) : u"";
      return DispatchRaw(*record, Message{handle, Msg::SetText, 0, reinterpret_cast<LParam>(&text)}, hwnd,
                         message, wParam, lParam);
    }
    case WM_CLOSE: system.Send(handle, Msg::Close, 0, 0); return 0;
    case WM_ACTIVATE: return 0;  // the focus is set by SetFocus (and dialogs), never by activation
    case WM_MOUSEACTIVATE:
      return (record->exStyle & ExStyle::Transparent) != 0 ? MA_NOACTIVATE
                                                           : ::DefWindowProcW(hwnd, message, wParam, lParam);
    case WM_NCHITTEST:
      if ((record->exStyle & ExStyle::Transparent) != 0) return HTTRANSPARENT;
      return HTCLIENT;
    case WM_SETCURSOR:
      if (LOWORD(lParam) == HTCLIENT) {
        SetCursor(GetCursor());
        return TRUE;
      }
      return ::DefWindowProcW(hwnd, message, wParam, lParam);
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MOUSELEAVE:
    case WM_MOUSEWHEEL:
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
    case WM_CAPTURECHANGED:
      if (OnSystemMouse(hwnd, message, wParam, lParam)) return 0;
      return ::DefWindowProcW(hwnd, message, wParam, lParam);
    case WM_COMMAND:
    case WM_NOTIFY: return DispatchRaw(*record, m, hwnd, message, wParam, lParam);
    default: break;
  }
  // Program messages (WM_USER and up, registered ones) from other code keep their parameters.
  if (message >= WM_USER) return DispatchRaw(*record, m, hwnd, message, wParam, lParam);
  return ::DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace w32
}  // namespace win
