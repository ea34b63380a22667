// The Win32 mechanisms that differ from the stand-in's: handles that are HWNDs, a window of the host's
// as a parent, messages that outlive their window, the system's clipboard held by someone else, and the
// host's own message loop serving what was posted.

#include "win/win32/SystemHeaders.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "../TestWindow.h"
#include "win/Clipboard.h"

using namespace wintest;
namespace Msg = win::Msg;

namespace {

constexpr std::uint32_t kBlue = 0xFF0000FF, kGreen = 0xFF00FF00;

HWND Hwnd(win::WindowHandle h) { return reinterpret_cast<HWND>(h); }
win::WindowHandle Handle(HWND h) { return reinterpret_cast<win::WindowHandle>(h); }
std::uint32_t ScreenPixel(int x, int y) { return win::Screen::Get().PixelAt({x, y}); }

// A window of the host's: its own class and procedure, painting green (also into WM_PRINTCLIENT's DC),
// and recording the notifications its children send it.
struct HostFrame {
  static std::vector<MSG>& Received() {
    static std::vector<MSG> received;
    return received;
  }
  static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
      case WM_COMMAND:
        Received().push_back(MSG{hwnd, message, wParam, lParam, 0, {}});
        return 0;
      case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        // The header as the host reads it: the sender, its id and the code.
        Received().push_back(MSG{header->hwndFrom, message, header->idFrom, static_cast<LPARAM>(header->code), 0, {}});
        return 0;
      }
      case WM_ERASEBKGND: return 1;
      case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = ::BeginPaint(hwnd, &ps);
        Fill(hwnd, dc);
        ::EndPaint(hwnd, &ps);
        return 0;
      }
      case WM_PRINTCLIENT: Fill(hwnd, reinterpret_cast<HDC>(wParam)); return 0;
      default: return ::DefWindowProcW(hwnd, message, wParam, lParam);
    }
  }
  static void Fill(HWND hwnd, HDC dc) {
    RECT client;
    ::GetClientRect(hwnd, &client);
    HBRUSH green = ::CreateSolidBrush(RGB(0, 255, 0));
    ::FillRect(dc, &client, green);
    ::DeleteObject(green);
  }
  HWND hwnd = nullptr;
  HostFrame() {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = &Procedure;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = L"HostFrame";
    ::RegisterClassExW(&wc);
    hwnd = ::CreateWindowExW(0, L"HostFrame", L"host", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 400, 300,
                             nullptr, nullptr, wc.hInstance, nullptr);
  }
  ~HostFrame() { ::DestroyWindow(hwnd); }
};

}  // namespace

TEST(SystemWindows, AHandleIsTheHwndOfOurClassAndAStaleOneIsNoWindow) {
  UseVirtualTime();
  TestWindow top;
  const win::WindowHandle h = CreateTopLevel(top, R(10, 20, 200, 100));
  ASSERT_NE(h, nullptr);
  EXPECT_TRUE(::IsWindow(Hwnd(h)));
  wchar_t name[64] = {};
  ::GetClassNameW(Hwnd(h), name, 64);
  EXPECT_EQ(std::wstring(name), L"TarvelWindow");
  EXPECT_NE(::GetWindowLongPtrW(Hwnd(h), GWLP_USERDATA), 0) << "the window procedure finds its window there";
  RECT r{};
  ::GetWindowRect(Hwnd(h), &r);
  EXPECT_EQ(win::GetWindowRect(h), win::Rect::FromLTRB(r.left, r.top, r.right, r.bottom));
  EXPECT_EQ(win::GetWindowText(h), u"top");

  top.DestroyWindow();
  EXPECT_FALSE(::IsWindow(Hwnd(h)));
  EXPECT_FALSE(win::IsWindow(h));
  EXPECT_EQ(win::SendMessage(h, Msg::User, 1, 2), 0);
  EXPECT_FALSE(win::PostMessage(h, Msg::User, 1, 2));
  EXPECT_FALSE(win::SetTimer(h, 1, 100));
  EXPECT_FALSE(win::ShowWindow(h, true));
  EXPECT_TRUE(win::GetWindowRect(h).IsEmpty());
  EXPECT_EQ(win::GetBackingSurface(h), nullptr);
  EXPECT_EQ(top.Count(Msg::User), 0);
}

// Posted from the window thread and from another: the window goes before the loop reaches the messages,
// so each one's drop handler gets it (once, on the window thread) and the object never does.
TEST(SystemWindows, AMessageWhoseWindowWentBeforeDeliveryGoesToItsDropHandlerFromAnyThread) {
  UseVirtualTime();
  TestWindow top;
  const win::WindowHandle h = CreateTopLevel(top, R(0, 0, 100, 100));
  const std::thread::id windowThread = std::this_thread::get_id();
  std::vector<win::WParam> dropped;
  bool droppedOnWindowThread = true;
  auto drop = [&](const win::Message& m) {
    dropped.push_back(m.wParam);
    droppedOnWindowThread = droppedOnWindowThread && std::this_thread::get_id() == windowThread;
  };
  ASSERT_TRUE(win::PostMessage(h, Msg::User + 1, 1, 0, drop));
  std::thread worker([&] { EXPECT_TRUE(win::PostMessage(h, Msg::User + 1, 2, 0, drop)); });
  worker.join();
  top.DestroyWindow();
  std::thread late([&] { EXPECT_FALSE(win::PostMessage(h, Msg::User + 1, 3, 0, drop)) << "a stale handle takes none"; });
  late.join();
  win::RunLoop::Get().RunUntilIdle();
  EXPECT_EQ(dropped, (std::vector<win::WParam>{1, 2}));
  EXPECT_TRUE(droppedOnWindowThread);
  EXPECT_EQ(top.Count(Msg::User + 1), 0);
}

// The panel's case: the host gives a window of its own, and ours lives in it as a real child.
TEST(SystemWindows, AWindowOfTheHostIsAParentThatHearsItsChildrenAndShowsBeneathThem) {
  UseVirtualTime();
  HostFrame host;
  ASSERT_NE(host.hwnd, nullptr);
  TestWindow see, opaque;
  see.onMessage = [](TestWindow& w, const win::Message& m, win::Result& r) {
    if (m.id != Msg::Paint) return false;
    win::PaintScope paint(w);
    paint.Canvas().FillRect(R(0, 0, 50, 100), gfx::Colour::FromArgb(kBlue));  // the right half left unpainted
    return win::Handled(r, 0);
  };
  opaque.onMessage = [](TestWindow& w, const win::Message& m, win::Result& r) {
    return FillOnPaint(w, m, r, gfx::Colour::FromArgb(kBlue));
  };
  opaque.SetOpaque(true);
  const win::WindowHandle child = CreateChild(see, Handle(host.hwnd), R(20, 20, 100, 100), 7);
  CreateChild(opaque, Handle(host.hwnd), R(200, 20, 100, 100), 8);
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(::GetParent(Hwnd(child)), host.hwnd);
  EXPECT_EQ(win::GetParent(child), Handle(host.hwnd));
  EXPECT_TRUE(win::IsChild(Handle(host.hwnd), child));
  EXPECT_EQ(win::GetDlgItem(Handle(host.hwnd), 7), child);
  EXPECT_EQ(win::ClientToScreen(child, {0, 0}), (win::Point{20, 20}));

  win::RunLoop::Get().RunUntilIdle();
  EXPECT_EQ(ScreenPixel(40, 60), kBlue);
  EXPECT_EQ(ScreenPixel(100, 60), kGreen) << "the host's window shows where the child paints nothing";
  EXPECT_EQ(ScreenPixel(250, 60), kBlue);
  EXPECT_EQ(ScreenPixel(10, 10), kGreen);

  // Notifications reach the host as WM_COMMAND and WM_NOTIFY with the child's handle and id.
  HostFrame::Received().clear();
  win::NotifyParentCommand(child, win::Code::Clicked);
  win::NotifyHeader header;
  header.code = win::Notification::Click;
  win::SendNotify(child, header);
  ASSERT_EQ(HostFrame::Received().size(), 2u);
  EXPECT_EQ(HostFrame::Received()[0].message, static_cast<UINT>(WM_COMMAND));
  EXPECT_EQ(HostFrame::Received()[0].wParam, MAKEWPARAM(7, BN_CLICKED));
  EXPECT_EQ(HostFrame::Received()[0].lParam, reinterpret_cast<LPARAM>(Hwnd(child)));
  EXPECT_EQ(HostFrame::Received()[1].hwnd, Hwnd(child));
  EXPECT_EQ(HostFrame::Received()[1].wParam, 7u);
  EXPECT_EQ(HostFrame::Received()[1].lParam, -2) << "NM_CLICK";

  // The host lays its child out with user32: the window hears Move and Size.
  ::MoveWindow(Hwnd(child), 30, 40, 120, 90, TRUE);
  ASSERT_FALSE(see.Received(Msg::Size).empty());
  EXPECT_EQ(see.Received(Msg::Size).back().NewSize(), (gfx::Size{120, 90}));
  EXPECT_EQ(see.Received(Msg::Move).back().MousePoint(), (win::Point{30, 40}));
  EXPECT_EQ(win::GetWindowRelativeRect(child), R(30, 40, 120, 90));
  // A window of the host's is no window of ours: our colour request gets the defaults.
  win::ControlColours colours;
  EXPECT_EQ(win::RequestControlColours(child, Msg::CtlColorStatic, colours), nullptr);
}

// Another thread (another program alike) holds the clipboard open: opening it for a window of ours fails
// with user32's access denied; once it is closed, our text arrives as CF_UNICODETEXT for anyone.
TEST(SystemWindows, AClipboardThatAnotherThreadHoldsOpenAnswersAccessDenied) {
  UseVirtualTime();
  TestWindow top;
  CreateTopLevel(top, R(0, 0, 100, 100));
  std::mutex mutex;
  std::condition_variable changed;
  bool held = false, release = false;
  std::thread holder([&] {
    const bool opened = ::OpenClipboard(nullptr) != FALSE;
    {
      std::lock_guard lock(mutex);
      held = opened;
    }
    changed.notify_all();
    std::unique_lock lock(mutex);
    changed.wait(lock, [&] { return release; });
    if (opened) ::CloseClipboard();
  });
  {
    std::unique_lock lock(mutex);
    changed.wait(lock, [&] { return held; });
  }
  EXPECT_FALSE(win::OpenClipboard(top));
  EXPECT_EQ(win::GetLastError(), win::ClipboardError::AccessDenied);
  {
    std::lock_guard lock(mutex);
    release = true;
  }
  changed.notify_all();
  holder.join();

  ASSERT_TRUE(win::OpenClipboard(top));
  EXPECT_TRUE(win::EmptyClipboard());
  EXPECT_TRUE(win::SetClipboardText(u"R58M12ABCDE"));
  EXPECT_TRUE(win::CloseClipboard());
  std::u16string read;
  std::thread reader([&] {
    if (!::OpenClipboard(nullptr)) return;
    if (HANDLE data = ::GetClipboardData(CF_UNICODETEXT)) {
      read = static_cast<const char16_t*>(::GlobalLock(data));
      ::GlobalUnlock(data);
    }
    ::CloseClipboard();
  });
  reader.join();
  EXPECT_EQ(read, u"R58M12ABCDE");
  EXPECT_EQ(win::GetClipboardText(), u"R58M12ABCDE");
  // Closing what is not open is user32's failure too.
  EXPECT_FALSE(win::CloseClipboard());
}

// A host runs its own message loop, not ours: what another thread posts still arrives, woken by a
// message to the loop's hidden window, in posting order with the posted window messages.
TEST(SystemWindows, TheHostsOwnMessageLoopServesWhatAnotherThreadPosts) {
  UseVirtualTime();
  TestWindow top;
  const win::WindowHandle h = CreateTopLevel(top, R(0, 0, 100, 100));  // our loop never runs here
  std::vector<int> order;
  bool done = false;
  top.onMessage = [&](TestWindow&, const win::Message& m, win::Result& r) {
    if (m.id != Msg::User + 5) return false;
    order.push_back(static_cast<int>(m.wParam));
    return win::Handled(r, 0);
  };
  std::thread worker([&] {
    win::PostMessage(h, Msg::User + 5, 1, 0);
    win::RunLoop::Get().PostTask([&] { order.push_back(2); });
    win::PostMessage(h, Msg::User + 5, 3, 0);
    win::RunLoop::Get().PostTask([&] { done = true; });
  });
  worker.join();
  MSG msg;
  while (!done && ::GetMessageW(&msg, nullptr, 0, 0) > 0) {
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
  EXPECT_TRUE(done);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}
