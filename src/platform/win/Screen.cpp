#include "win/Screen.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "win/ScreenInput.h"
#include "win/WindowSystem.h"

namespace win {

namespace {

class HeadlessBackend : public Backend {
 public:
  void Present(const gfx::Surface&, const Rect&) override {}
};

void AddRoundRectPath(cairo_t* cr, double left, double top, double right, double bottom, double ellipseW,
                      double ellipseH) {
  const double rx = std::min(ellipseW / 2, (right - left) / 2),
               ry = std::min(ellipseH / 2, (bottom - top) / 2);
  if (rx <= 0 || ry <= 0) {
    cairo_rectangle(cr, left, top, right - left, bottom - top);
    return;
  }
  auto corner = [&](double cx, double cy, double from, double to) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, from, to);
    cairo_restore(cr);
  };
  cairo_new_sub_path(cr);
  corner(right - rx, top + ry, -M_PI / 2, 0);
  corner(right - rx, bottom - ry, 0, M_PI / 2);
  corner(left + rx, bottom - ry, M_PI / 2, M_PI);
  corner(left + rx, top + ry, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

// Draws a window and its children, clipped to the window (and its region), into `cr` whose device
// origin is the screen's (0, 0) moved by `shift`.
void DrawTree(cairo_t* cr, WindowSystem& system, WindowHandle handle, Point parentOrigin, const Rect& area) {
  WindowData* data = system.Find(handle);
  if (data == nullptr || !data->IsVisible() || data->destroying) return;
  const Rect screenRect = OffsetRect(data->rect, parentOrigin.x, parentOrigin.y);
  if (IsEmptyRect(IntersectRect(screenRect, area))) return;
  cairo_save(cr);
  cairo_rectangle(cr, Left(screenRect), Top(screenRect), Width(screenRect), Height(screenRect));
  cairo_clip(cr);
  if (data->region) {
    const Region& r = *data->region;
    AddRoundRectPath(cr, Left(screenRect) + Left(r.bounds), Top(screenRect) + Top(r.bounds),
                     Left(screenRect) + Right(r.bounds), Top(screenRect) + Bottom(r.bounds), r.ellipseWidth,
                     r.ellipseHeight);
    cairo_clip(cr);
  }
  if (data->surface) {
    cairo_set_source_surface(cr, CairoSurfaceOf(*data->surface), Left(screenRect), Top(screenRect));
    cairo_paint(cr);
  }
  const Point origin{Left(screenRect), Top(screenRect)};
  const std::vector<WindowHandle> children = data->children;
  for (WindowHandle child : children) DrawTree(cr, system, child, origin, area);
  cairo_restore(cr);
}

// Composes the scene inside `area` (screen coordinates) onto `target`, whose top-left pixel is the
// screen point `targetOrigin`.
void DrawScene(cairo_surface_t* target, Point targetOrigin, const Rect& area, gfx::Colour desktop) {
  auto& system = WindowSystem::Get();
  cairo_t* cr = cairo_create(target);
  cairo_translate(cr, -targetOrigin.x, -targetOrigin.y);
  cairo_rectangle(cr, Left(area), Top(area), Width(area), Height(area));
  cairo_clip(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  SetCairoColour(cr, desktop);
  cairo_paint(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  for (WindowHandle top : system.CompositionOrder()) DrawTree(cr, system, top, Point{0, 0}, area);
  cairo_destroy(cr);
}

}  // namespace

bool Region::Contains(int x, int y) const {
  if (x < Left(bounds) || y < Top(bounds) || x >= Right(bounds) || y >= Bottom(bounds)) return false;
  const double rx = std::min(ellipseWidth / 2.0, Width(bounds) / 2.0);
  const double ry = std::min(ellipseHeight / 2.0, Height(bounds) / 2.0);
  if (rx <= 0 || ry <= 0) return true;
  // Pixel centres against the corner ellipses.
  const double px = x + 0.5, py = y + 0.5;
  const double cx =
      px < Left(bounds) + rx ? Left(bounds) + rx : (px > Right(bounds) - rx ? Right(bounds) - rx : px);
  const double cy =
      py < Top(bounds) + ry ? Top(bounds) + ry : (py > Bottom(bounds) - ry ? Bottom(bounds) - ry : py);
  const double dx = (px - cx) / rx, dy = (py - cy) / ry;
  return dx * dx + dy * dy <= 1.0;
}

Screen& Screen::Get() {
  static Screen* screen = new Screen();  // process lifetime, like the windows it shows
  return *screen;
}

Screen::Screen() : state_(std::make_unique<State>()) {
  state_->surface = std::make_unique<gfx::Surface>(state_->size.width, state_->size.height);
  state_->backend = std::make_unique<HeadlessBackend>();
  MarkAll();
}

Screen::~Screen() = default;

void Screen::MarkAll() { state_->dirty.assign(1, MakeRect(0, 0, state_->size.width, state_->size.height)); }

void Screen::SetSize(gfx::Size size) {
  size.width = std::max(1, size.width);
  size.height = std::max(1, size.height);
  state_->size = size;
  state_->surface = std::make_unique<gfx::Surface>(size.width, size.height);
  state_->backend->ScreenResized(size);
  MarkAll();
}

gfx::Size Screen::GetSize() const { return state_->size; }

void Screen::SetDesktopColour(gfx::Colour colour) {
  state_->desktop = colour;
  MarkAll();
}

void Screen::SetBackend(std::unique_ptr<Backend> backend) {
  state_->backend = backend ? std::move(backend) : std::make_unique<HeadlessBackend>();
  state_->backend->ScreenResized(state_->size);
  MarkAll();
  Compose();
}

Backend* Screen::GetBackend() const { return state_->backend.get(); }

void Screen::Compose() {
  if (state_->dirty.empty()) return;
  std::vector<Rect> dirty;
  dirty.swap(state_->dirty);
  Rect changed{};
  for (const Rect& area : dirty) {
    DrawScene(CairoSurfaceOf(*state_->surface), Point{0, 0}, area, state_->desktop);
    changed = IsEmptyRect(changed) ? area : UnionRect(changed, area);
  }
  cairo_surface_mark_dirty(CairoSurfaceOf(*state_->surface));
  state_->backend->Present(*state_->surface, changed);
}

const gfx::Surface& Screen::Surface() {
  WindowSystem::Get().PaintPass();
  Compose();
  return *state_->surface;
}

std::unique_ptr<gfx::Surface> Screen::CaptureWindow(WindowHandle window) {
  auto& system = WindowSystem::Get();
  if (system.Find(window) == nullptr) return nullptr;
  system.PaintPass();
  const Rect area = system.ScreenRect(window);
  auto shot = std::make_unique<gfx::Surface>(std::max(1, Width(area)), std::max(1, Height(area)));
  DrawScene(CairoSurfaceOf(*shot), Point{Left(area), Top(area)}, area, state_->desktop);
  cairo_surface_mark_dirty(CairoSurfaceOf(*shot));
  return shot;
}

bool Screen::WriteScreenshot(const std::string& pngPath) { return WriteSurfacePng(Surface(), pngPath); }

bool Screen::WriteWindowScreenshot(WindowHandle window, const std::string& pngPath) {
  auto shot = CaptureWindow(window);
  return shot != nullptr && WriteSurfacePng(*shot, pngPath);
}

std::uint32_t Screen::PixelAt(gfx::Point p) {
  const gfx::Surface& surface = Surface();
  if (p.x < 0 || p.y < 0 || p.x >= state_->size.width || p.y >= state_->size.height) return 0;
  return SurfacePixel(surface, p.x, p.y);
}

namespace ScreenInput {

Screen::State& State() { return ScreenAccess::Of(Screen::Get()); }

void MarkDirty(const Rect& screenRect) {
  auto& state = State();
  Rect area = IntersectRect(screenRect, MakeRect(0, 0, state.size.width, state.size.height));
  if (IsEmptyRect(area)) return;
  for (Rect& existing : state.dirty) {
    if (!IsEmptyRect(IntersectRect(existing, area)) || ContainsRect(existing, area)) {
      existing = UnionRect(existing, area);
      return;
    }
  }
  state.dirty.push_back(area);
  if (state.dirty.size() > 8) {
    Rect all = state.dirty.front();
    for (const Rect& r : state.dirty) all = UnionRect(all, r);
    state.dirty.assign(1, all);
  }
  RunLoop::Get().WakeUp();
}

bool HasDirty() { return !State().dirty.empty(); }

}  // namespace ScreenInput

}  // namespace win
