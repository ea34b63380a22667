// Painting: each window of ours keeps a backing surface of its client size; a paint of ours draws the
// parts the program invalidated into it (PaintScope), and WM_PAINT shows the surface's invalid part on
// the window with one blit. A window that is not opaque shows its ancestors beneath it: their surfaces
// are composed under its own before the blit, as the screen of the stand-in composes them.

#include "win/win32/WindowTable.h"

#include <algorithm>
#include <cstring>

#include "gfx/Canvas.h"
#include "win/Screen.h"
#include "win/detail/Geometry.h"
#include "win/detail/PaintState.h"
#include "win/detail/ThreadAffinity.h"

namespace win {

namespace {

RECT ToRECT(const Rect& r) { return RECT{r.Left(), r.Top(), r.Right(), r.Bottom()}; }
Rect FromRECT(const RECT& r) { return Rect::FromLTRB(r.left, r.top, r.right, r.bottom); }

Point ScreenOrigin(HWND hwnd) {
  POINT p{0, 0};
  ::ClientToScreen(hwnd, &p);
  return Point{p.x, p.y};
}

BITMAPINFO TopDownInfo(int width, int height) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top-down rows, as gfx::Surface keeps them
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  return info;
}

// A foreign window's client area (the host's), painted into `target` whose top-left pixel is the
// screen point `at`: it answers WM_PRINTCLIENT as it would paint itself.
void PrintForeign(HWND foreign, gfx::Surface& target, Point at) {
  const int w = target.Width(), h = target.Height();
  HDC screen = ::GetDC(nullptr);
  HDC dc = ::CreateCompatibleDC(screen);
  ::ReleaseDC(nullptr, screen);
  BITMAPINFO info = TopDownInfo(w, h);
  void* bits = nullptr;
  HBITMAP bitmap = ::CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (bitmap == nullptr) {
    ::DeleteDC(dc);
    return;
  }
  HGDIOBJ old = ::SelectObject(dc, bitmap);
  RECT all{0, 0, w, h};
  ::FillRect(dc, &all, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
  const Point origin = ScreenOrigin(foreign);
  ::SetViewportOrgEx(dc, origin.x - at.x, origin.y - at.y, nullptr);
  ::SendMessageW(foreign, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT | PRF_ERASEBKGND);
  ::GdiFlush();
  // GDI leaves the alpha byte alone: the pixels it painted are opaque.
  const auto* source = static_cast<const std::uint8_t*>(bits);
  std::uint8_t* data = target.Data();
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * target.Stride());
    const auto* from = reinterpret_cast<const std::uint32_t*>(source + static_cast<std::ptrdiff_t>(y) * w * 4);
    for (int x = 0; x < w; ++x) row[x] = from[x] | 0xFF000000u;
  }
  target.MarkDirty();
  ::SelectObject(dc, old);
  ::DeleteObject(bitmap);
  ::DeleteDC(dc);
}

// An opaque window's pixels as the display shows them: the colour without its alpha (a pixel painted
// half transparent shows its own colour, as on a surface composed without blending).
void DropAlpha(gfx::Surface& pixels) {
  const int w = pixels.Width(), h = pixels.Height();
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(pixels.Data() + static_cast<std::ptrdiff_t>(y) * pixels.Stride());
    for (int x = 0; x < w; ++x) {
      const std::uint32_t v = row[x];
      const std::uint32_t a = v >> 24;
      if (a == 255) continue;
      if (a == 0) {
        row[x] = 0xFF000000u;
        continue;
      }
      auto straight = [a](std::uint32_t c) { return std::min<std::uint32_t>(255, (c * 255 + a / 2) / a); };
      row[x] = 0xFF000000u | straight((v >> 16) & 255) << 16 | straight((v >> 8) & 255) << 8 | straight(v & 255);
    }
  }
  pixels.MarkDirty();
}

// What the window shows in `part` (client coordinates): its surface, over its ancestors' when it is not
// opaque, down to the nearest opaque one (or the host's window beneath ours, or the desktop colour).
std::unique_ptr<gfx::Surface> Compose(WindowRecord& record, const Rect& part) {
  auto& system = WindowSystem::Get();
  const Point origin = ScreenOrigin(record.hwnd);
  const Point at{origin.x + part.Left(), origin.y + part.Top()};
  auto shot = std::make_unique<gfx::Surface>(std::max(1, part.width), std::max(1, part.height));
  // The chain of windows from this one up to the first that hides what is beneath it.
  std::vector<WindowRecord*> chain;
  HWND foreign = nullptr;
  for (HWND w = record.hwnd; w != nullptr;) {
    WindowRecord* r = system.Find(w);
    if (r == nullptr) {
      foreign = w;
      break;
    }
    chain.push_back(r);
    if (r->Opaque() || (::GetWindowLongW(w, GWL_STYLE) & WS_CHILD) == 0) break;
    w = ::GetParent(w);
  }
  gfx::Canvas canvas(*shot);
  if (foreign != nullptr) {
    PrintForeign(foreign, *shot, at);
  } else if (!chain.back()->Opaque()) {
    canvas.Clear(w32::DesktopColour());
  }
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    WindowRecord* r = *it;
    const std::shared_ptr<gfx::Surface> surface = system.EnsureSurface(*r);
    const Point o = ScreenOrigin(r->hwnd);
    canvas.DrawSurface(*surface, Point{o.x - at.x, o.y - at.y}, std::nullopt, r->Opaque());
  }
  DropAlpha(*shot);
  return shot;
}

void Blit(HDC dc, const gfx::Surface& pixels, Point at) {
  const int w = pixels.Width(), h = pixels.Height();
  BITMAPINFO info = TopDownInfo(w, h);
  if (pixels.Stride() == w * 4) {
    ::SetDIBitsToDevice(dc, at.x, at.y, static_cast<DWORD>(w), static_cast<DWORD>(h), 0, 0, 0,
                        static_cast<UINT>(h), pixels.Data(), &info, DIB_RGB_COLORS);
    return;
  }
  std::vector<std::uint8_t> rows(static_cast<std::size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    std::memcpy(rows.data() + static_cast<std::size_t>(y) * w * 4,
                pixels.Data() + static_cast<std::ptrdiff_t>(y) * pixels.Stride(), static_cast<std::size_t>(w) * 4);
  ::SetDIBitsToDevice(dc, at.x, at.y, static_cast<DWORD>(w), static_cast<DWORD>(h), 0, 0, 0,
                      static_cast<UINT>(h), rows.data(), &info, DIB_RGB_COLORS);
}

}  // namespace

namespace w32 {

void Present(WindowRecord& record, HDC dc, const Rect& part) {
  const Rect client = GetClientRect(ToHandle(record.hwnd));
  const Rect shown = part.Intersect(client);
  if (shown.IsEmpty() || dc == nullptr) return;
  if (record.Opaque()) {
    const std::shared_ptr<gfx::Surface> surface = WindowSystem::Get().EnsureSurface(record);
    const std::unique_ptr<gfx::Surface> pixels = surface->Copy(shown);
    if (!pixels) return;
    DropAlpha(*pixels);
    Blit(dc, *pixels, Point{shown.Left(), shown.Top()});
    return;
  }
  const std::unique_ptr<gfx::Surface> pixels = Compose(record, shown);
  Blit(dc, *pixels, Point{shown.Left(), shown.Top()});
}

void PresentDescendants(HWND hwnd, const Rect& part) {
  auto& system = WindowSystem::Get();
  const bool clipsChildren = (::GetWindowLongW(hwnd, GWL_STYLE) & WS_CLIPCHILDREN) != 0;
  for (HWND child = ::GetWindow(hwnd, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
    WindowRecord* record = system.Find(child);
    if (record == nullptr || record->destroying || !::IsWindowVisible(child)) continue;
    // An opaque child hides what changed beneath it, unless the parent's blit went over it.
    if (record->Opaque() && clipsChildren) continue;
    const Rect place = RelativeRect(child);
    const Rect inChild = part.Intersect(place).Offset(-place.Left(), -place.Top());
    if (inChild.IsEmpty()) continue;
    if (HDC dc = ::GetDC(child)) {
      Present(*record, dc, inChild);
      ::ReleaseDC(child, dc);
    }
    PresentDescendants(child, inChild);
  }
}

void OnPaint(WindowRecord& record) {
  const HWND hwnd = record.hwnd;
  const WindowHandle handle = ToHandle(hwnd);
  auto& system = WindowSystem::Get();
  PAINTSTRUCT ps{};
  HDC dc = ::BeginPaint(hwnd, &ps);
  Rect shown = FromRECT(ps.rcPaint);
  Rect painted{};
  // The program's paint: what it invalidated. What the system asks for besides (a part uncovered) is in
  // the backing surface already.
  if (!record.invalid.empty() && !record.destroying) {
    PaintInfo info{BoundingRect(record.invalid), record.invalid, record.erasePending};
    record.invalid.clear();
    record.erasePending = false;
    std::optional<PaintInfo> outer = record.currentPaint;
    record.currentPaint = info;
    system.Send(handle, Msg::Paint, 0, reinterpret_cast<LParam>(&info));
    if (WindowRecord* after = system.Find(hwnd)) after->currentPaint = outer;
    painted = info.invalid;
    shown = shown.IsEmpty() ? painted : shown.Union(painted);
  }
  WindowRecord* after = system.Find(hwnd);
  if (after != nullptr && !after->destroying) Present(*after, dc, shown);
  if (::IsWindow(hwnd)) ::EndPaint(hwnd, &ps);
  if (after != nullptr && !after->destroying && !shown.IsEmpty()) PresentDescendants(hwnd, shown);
}

namespace {

// Our shown windows in composition order: each top-level window bottom to top, then its children bottom
// to top, depth first.
void CollectShown(HWND hwnd, std::vector<HWND>& order) {
  order.push_back(hwnd);
  std::vector<HWND> children;
  for (HWND c = ::GetWindow(hwnd, GW_CHILD); c != nullptr; c = ::GetWindow(c, GW_HWNDNEXT)) children.push_back(c);
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    if ((::GetWindowLongW(*it, GWL_STYLE) & WS_VISIBLE) != 0) CollectShown(*it, order);
  }
}

}  // namespace

bool PaintPass() {
  // Nothing of the thread waits for a paint: one question to the system instead of a walk over every
  // shown window (each step of which is a call into the system's server under Wine).
  if ((HIWORD(::GetQueueStatus(QS_PAINT)) & QS_PAINT) == 0) return false;
  std::vector<HWND> order;
  for (WindowHandle top : GetTopLevelWindows()) {
    if ((::GetWindowLongW(ToHwnd(top), GWL_STYLE) & WS_VISIBLE) != 0) CollectShown(ToHwnd(top), order);
  }
  bool painted = false;
  for (HWND hwnd : order) {
    if (::IsWindow(hwnd) && ::GetUpdateRect(hwnd, nullptr, FALSE)) {
      ::RedrawWindow(hwnd, nullptr, nullptr, RDW_UPDATENOW | RDW_NOCHILDREN);
      painted = true;
    }
  }
  // Windows that are not ours (the host's, in a test) paint as user32 orders them.
  MSG msg;
  for (int budget = 256; budget > 0 && ::PeekMessageW(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE); --budget) {
    ::DispatchMessageW(&msg);
    painted = true;
  }
  return painted;
}

void OnPrintClient(WindowRecord& record, HDC dc) {
  Present(record, dc, GetClientRect(ToHandle(record.hwnd)));
}

void ResizeSurface(WindowRecord& record, gfx::Size size) {
  const gfx::Size old = record.surface->GetSize();
  if (old.width == size.width && old.height == size.height) return;
  // Keep what is still valid; the uncovered strips become invalid, as a resize exposes them.
  auto fresh = std::make_shared<gfx::Surface>(std::max(1, size.width), std::max(1, size.height));
  {
    gfx::Canvas canvas(*fresh);
    canvas.DrawSurface(*record.surface, Point{0, 0}, std::nullopt, true);
  }
  record.surface = std::move(fresh);
  const WindowHandle handle = ToHandle(record.hwnd);
  const int w = size.width, h = size.height;
  if (w > old.width) InvalidateRect(handle, Rect::FromLTRB(old.width, 0, w, h), true);
  if (h > old.height) InvalidateRect(handle, Rect::FromLTRB(0, old.height, w, h), true);
}

}  // namespace w32

// --- What the portable painting code asks ------------------------------------------------------------

detail::PaintState* detail::PaintStateOf(WindowHandle window) { return WindowSystem::Get().Find(window); }

const std::shared_ptr<gfx::Surface>& detail::BackingSurfaceOf(WindowHandle window) {
  return WindowSystem::Get().EnsureSurface(*WindowSystem::Get().Find(window));
}

// Outside a paint message the window shows what was drawn at its next WM_PAINT (a blit only); inside
// one, the paint's own blit shows it.
void detail::ShowPainted(WindowHandle window, const PaintState& state, const std::vector<Rect>& parts) {
  if (state.currentPaint) return;
  for (const Rect& part : parts) {
    const RECT r = ToRECT(part);
    ::InvalidateRect(ToHwnd(window), &r, FALSE);
  }
}

// --- Invalidation ---------------------------------------------------------------------------------------

void InvalidateRect(WindowHandle window, const std::optional<Rect>& rect, bool erase) {
  if (!detail::OnWindowThread("InvalidateRect") || !IsWindow(window)) return;
  HWND hwnd = ToHwnd(window);
  WindowRecord* record = WindowSystem::Get().Find(window);
  if (record == nullptr) {  // the host's window: user32 alone
    const RECT r = rect ? ToRECT(*rect) : RECT{};
    ::InvalidateRect(hwnd, rect ? &r : nullptr, erase ? TRUE : FALSE);
    return;
  }
  const Rect client = GetClientRect(window);
  const Rect part = rect ? rect->Intersect(client) : client;
  if (part.IsEmpty()) return;
  AddDamage(record->invalid, part);
  record->erasePending = record->erasePending || erase;
  const RECT r = ToRECT(part);
  ::InvalidateRect(hwnd, &r, FALSE);  // WM_PAINT comes when the queue is empty, as ours
}

void UpdateWindow(WindowHandle window) {
  if (detail::OnWindowThread("UpdateWindow") && IsWindow(window)) ::UpdateWindow(ToHwnd(window));
}

}  // namespace win
