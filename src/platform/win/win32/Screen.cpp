// The screen on Win32 is the desktop that user32 and the display compose: screenshots and pixels are
// read back from it (the screen's device context after every pending paint), never composed by us.

#include "win/win32/ScreenState.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>

#include "process/ProcessShared.h"
#include "win/detail/ThreadAffinity.h"

namespace win {

namespace {

class SystemBackend : public Backend {
 public:
  void Present(const gfx::Surface&, const std::vector<Rect>&) override {}
};

// The pixels of a screen rectangle as the display shows them (opaque).
std::unique_ptr<gfx::Surface> ReadScreen(const Rect& area) {
  const int w = std::max(1, area.width), h = std::max(1, area.height);
  auto shot = std::make_unique<gfx::Surface>(w, h);
  HDC screen = ::GetDC(nullptr);
  HDC dc = ::CreateCompatibleDC(screen);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = w;
  info.bmiHeader.biHeight = -h;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = ::CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (bitmap != nullptr) {
    HGDIOBJ old = ::SelectObject(dc, bitmap);
    ::BitBlt(dc, 0, 0, w, h, screen, area.Left(), area.Top(), SRCCOPY);
    ::GdiFlush();
    const auto* from = static_cast<const std::uint32_t*>(bits);
    std::uint8_t* data = shot->Data();
    for (int y = 0; y < h; ++y) {
      auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * shot->Stride());
      for (int x = 0; x < w; ++x) row[x] = from[static_cast<std::ptrdiff_t>(y) * w + x] | 0xFF000000u;
    }
    shot->MarkDirty();
    ::SelectObject(dc, old);
    ::DeleteObject(bitmap);
  }
  ::DeleteDC(dc);
  ::ReleaseDC(nullptr, screen);
  return shot;
}

// The pixel of the screen under a point, as the display shows it (opaque): one question to the display,
// not a bitmap made for it.
std::uint32_t ReadPixel(gfx::Point p) {
  HDC screen = ::GetDC(nullptr);
  const COLORREF pixel = ::GetPixel(screen, p.x, p.y);
  ::ReleaseDC(nullptr, screen);
  if (pixel == CLR_INVALID) return 0;
  return 0xFF000000u | (static_cast<std::uint32_t>(GetRValue(pixel)) << 16) |
         (static_cast<std::uint32_t>(GetGValue(pixel)) << 8) | GetBValue(pixel);
}

// Pixels read while the screen stays as it is (no window of ours given a message, nothing waiting for a
// paint: PaintPending settled at the same count) come, after a few reads from the display, from one read
// of the whole screen: a test that scans an area asks the display once, not once per pixel, and one that
// reads a pixel or two after each step does not pay for a whole screen.
struct PixelReads {
  std::uint64_t messages = 0;  // WindowMessageCount() when the reads below were made
  gfx::Size size;              // the screen's size then
  int reads = 0;
  std::unique_ptr<gfx::Surface> screen;
};
constexpr int kReadsBeforeWholeScreen = 16;

}  // namespace

namespace w32 {

gfx::Colour DesktopColour() { return ScreenState().desktop; }

// The display caught up with what the system asked of it: two round trips (a one-pixel read of the
// screen each), each followed by the thread's check for the display's events (a look at the queue for a
// message nobody sends). A display server tells the system asynchronously that a window was mapped or
// uncovered; the system acts on it when it next looks, and a window mapped but not yet reported would
// come back to the top of the stack after a later restack.
void SyncWithDisplay() {
  constexpr UINT kNeverSent = WM_APP + 0x3FFF;
  HDC screen = ::GetDC(nullptr);
  MSG msg;
  for (int round = 0; round < 2; ++round) {
    ::GetPixel(screen, 0, 0);
    ::PeekMessageW(&msg, nullptr, kNeverSent, kNeverSent, PM_REMOVE);
  }
  ::ReleaseDC(nullptr, screen);
}

// Every pending paint done, and the display caught up with it (a raised window is shown again only
// after the display tells the system).
void PaintPending() {
  // Nothing waits for a paint and no window of ours heard of anything since the display last caught up:
  // the screen shows what it showed then (a test that reads many pixels pays for the wait once).
  static std::optional<std::uint64_t> settled;
  if (settled == WindowMessageCount() && !PaintPass()) return;
  for (int pass = 0; pass < 16 && PaintPass(); ++pass) {
  }
  SyncWithDisplay();
  for (int pass = 0; pass < 16 && PaintPass(); ++pass) {
  }
  ::GdiFlush();
  settled = WindowMessageCount();
}

}  // namespace w32

// One screen per process, shared with every other copy of the platform in it (its size, focus, mouse
// and cursor are the display's). It lives as long as the process, like the windows it shows.
Screen& Screen::Get() {
  return process::Shared<Screen>(process::Slot::Screen, []() -> void* { return new Screen(); });
}

Screen::Screen() : state_(std::make_unique<State>()) { state_->backend = std::make_unique<SystemBackend>(); }

Screen::~Screen() = default;

void Screen::MarkAll() {
  for (HWND top = ::GetTopWindow(nullptr); top != nullptr; top = ::GetWindow(top, GW_HWNDNEXT)) {
    if (WindowSystem::Get().Find(top) != nullptr)
      ::RedrawWindow(top, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
  }
}

void Screen::Redraw() {
  if (!detail::OnWindowThread("Screen::Redraw")) return;
  MarkAll();
  RunLoop::Get().WakeUp();
}

// The display's size is the system's; a size given here is the part of it that screenshots cover.
void Screen::SetSize(gfx::Size size) {
  if (!detail::OnWindowThread("Screen::SetSize")) return;
  state_->size = gfx::Size{std::max(1, size.width), std::max(1, size.height)};
  state_->backend->ScreenResized(*state_->size);
}

gfx::Size Screen::GetSize() const {
  if (!detail::OnWindowThread("Screen::GetSize")) return gfx::Size{};
  if (state_->size) return *state_->size;
  return gfx::Size{::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
}

// Shown beneath top-level windows that are not opaque (user32 has no see-through windows of ours).
void Screen::SetDesktopColour(gfx::Colour colour) {
  if (!detail::OnWindowThread("Screen::SetDesktopColour")) return;
  state_->desktop = colour;
  MarkAll();
}

void Screen::SetBackend(std::unique_ptr<Backend> backend) {
  if (!detail::OnWindowThread("Screen::SetBackend")) return;
  state_->backend = backend ? std::move(backend) : std::make_unique<SystemBackend>();
  state_->backend->ScreenResized(GetSize());
}

Backend* Screen::GetBackend() const {
  return detail::OnWindowThread("Screen::GetBackend") ? state_->backend.get() : nullptr;
}

// The system composes; what waits is our windows' paints.
void Screen::Compose() {
  if (detail::OnWindowThread("Screen::Compose")) w32::PaintPending();
}

const gfx::Surface& Screen::Surface() {
  if (detail::OnWindowThread("Screen::Surface")) {
    w32::PaintPending();
    const gfx::Size size = GetSize();
    state_->surface = ReadScreen(Rect{0, 0, size.width, size.height});
  }
  if (!state_->surface) state_->surface = std::make_unique<gfx::Surface>(1, 1);
  return *state_->surface;
}

std::unique_ptr<gfx::Surface> Screen::CaptureWindow(WindowHandle window) {
  if (!detail::OnWindowThread("Screen::CaptureWindow") || !IsWindow(window)) return nullptr;
  w32::PaintPending();
  return ReadScreen(GetWindowRect(window));
}

std::uint32_t Screen::PixelAt(gfx::Point p) {
  if (!detail::OnWindowThread("Screen::PixelAt")) return 0;
  const gfx::Size size = GetSize();
  if (p.x < 0 || p.y < 0 || p.x >= size.width || p.y >= size.height) return 0;
  w32::PaintPending();
  static auto* recent = new PixelReads;  // the window thread's; process lifetime, as the screen's
  const std::uint64_t messages = w32::WindowMessageCount();
  if (recent->messages != messages || recent->size != size) *recent = PixelReads{messages, size, 0, nullptr};
  if (!recent->screen && ++recent->reads > kReadsBeforeWholeScreen)
    recent->screen = ReadScreen(Rect{0, 0, size.width, size.height});
  return recent->screen ? recent->screen->PixelAt(p.x, p.y) : ReadPixel(p);
}

}  // namespace win
