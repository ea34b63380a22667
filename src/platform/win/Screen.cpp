#include "win/Screen.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "gfx/CairoNative.h"
#include "win/detail/ScreenInput.h"
#include "win/detail/ThreadAffinity.h"
#include "win/detail/WindowSystem.h"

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

// One window as the compositor sees it: where it lies on the screen, what of it may show (its rectangle
// within its parents'), and the window regions that clip it (its own and its parents').
struct Layer {
  const gfx::Surface* surface = nullptr;
  Rect screenRect;
  Rect clip;
  std::vector<std::pair<Rect, const Region*>> regions;  // the region's window on screen, the region
  bool opaque = false;
  cairo_region_t* visible = nullptr;
};

void CollectLayers(WindowSystem& system, WindowData* data, Point parentOrigin, const Rect& parentClip,
                   const std::vector<std::pair<Rect, const Region*>>& parentRegions,
                   std::vector<Layer>& layers) {
  if (data == nullptr || !data->IsVisible() || data->destroying) return;
  Layer layer;
  layer.screenRect = data->rect.Offset(parentOrigin.x, parentOrigin.y);
  layer.clip = layer.screenRect.Intersect(parentClip);
  if (layer.clip.IsEmpty()) return;
  layer.regions = parentRegions;
  if (data->region) layer.regions.emplace_back(layer.screenRect, &*data->region);
  layer.surface = data->surface.get();
  layer.opaque = (data->exStyle & ExStyle::Opaque) != 0 && layer.surface != nullptr;
  const Point origin{layer.screenRect.Left(), layer.screenRect.Top()};
  const Rect clip = layer.clip;
  auto regions = layer.regions;
  layers.push_back(std::move(layer));
  for (WindowData* child : system.ShownChildren(*data))
    CollectLayers(system, child, origin, clip, regions, layers);
}

cairo_rectangle_int_t CairoRect(const Rect& r) { return cairo_rectangle_int_t{r.x, r.y, r.width, r.height}; }

void ClipToRegion(cairo_t* cr, cairo_region_t* region) {
  const int n = cairo_region_num_rectangles(region);
  for (int i = 0; i < n; ++i) {
    cairo_rectangle_int_t r;
    cairo_region_get_rectangle(region, i, &r);
    cairo_rectangle(cr, r.x, r.y, r.width, r.height);
  }
  cairo_clip(cr);
}

// Composes the scene inside `area` (screen coordinates) onto `target`, whose top-left pixel is the
// screen point `targetOrigin`. Each window is drawn only where nothing opaque lies above it.
void DrawScene(cairo_surface_t* target, Point targetOrigin, const Rect& area, gfx::Colour desktop) {
  auto& system = WindowSystem::Get();
  std::vector<Layer> layers;
  for (WindowHandle top : system.ShownCompositionOrder())
    CollectLayers(system, system.Find(top), Point{0, 0}, area, {}, layers);

  const cairo_rectangle_int_t areaRect = CairoRect(area);
  cairo_region_t* covered = cairo_region_create();
  for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
    const cairo_rectangle_int_t clip = CairoRect(it->clip);
    it->visible = cairo_region_create_rectangle(&clip);
    cairo_region_subtract(it->visible, covered);
    if (it->opaque && it->regions.empty()) cairo_region_union_rectangle(covered, &clip);
  }
  cairo_region_t* bare = cairo_region_create_rectangle(&areaRect);
  cairo_region_subtract(bare, covered);

  cairo_t* cr = cairo_create(target);
  cairo_translate(cr, -targetOrigin.x, -targetOrigin.y);
  if (!cairo_region_is_empty(bare)) {
    cairo_save(cr);
    ClipToRegion(cr, bare);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    SetCairoColour(cr, desktop);
    cairo_paint(cr);
    cairo_restore(cr);
  }
  for (Layer& layer : layers) {
    if (layer.surface != nullptr && !cairo_region_is_empty(layer.visible)) {
      cairo_save(cr);
      ClipToRegion(cr, layer.visible);
      for (const auto& [windowRect, region] : layer.regions) {
        AddRoundRectPath(cr, windowRect.Left() + region->bounds.Left(),
                         windowRect.Top() + region->bounds.Top(), windowRect.Left() + region->bounds.Right(),
                         windowRect.Top() + region->bounds.Bottom(), region->ellipseWidth,
                         region->ellipseHeight);
        cairo_clip(cr);
      }
      cairo_set_operator(cr,
                         layer.opaque && layer.regions.empty() ? CAIRO_OPERATOR_SOURCE : CAIRO_OPERATOR_OVER);
      cairo_set_source_surface(cr, gfx::CairoSurface(*layer.surface), layer.screenRect.Left(),
                               layer.screenRect.Top());
      cairo_paint(cr);
      cairo_restore(cr);
    }
    cairo_region_destroy(layer.visible);
  }
  cairo_destroy(cr);
  cairo_region_destroy(bare);
  cairo_region_destroy(covered);
}

}  // namespace

bool Region::Contains(int x, int y) const {
  if (x < bounds.Left() || y < bounds.Top() || x >= bounds.Right() || y >= bounds.Bottom()) return false;
  const double rx = std::min(ellipseWidth / 2.0, bounds.width / 2.0);
  const double ry = std::min(ellipseHeight / 2.0, bounds.height / 2.0);
  if (rx <= 0 || ry <= 0) return true;
  // Pixel centres against the corner ellipses.
  const double px = x + 0.5, py = y + 0.5;
  const double cx =
      px < bounds.Left() + rx ? bounds.Left() + rx : (px > bounds.Right() - rx ? bounds.Right() - rx : px);
  const double cy =
      py < bounds.Top() + ry ? bounds.Top() + ry : (py > bounds.Bottom() - ry ? bounds.Bottom() - ry : py);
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

void Screen::MarkAll() {
  state_->dirty.assign(1, Rect::FromLTRB(0, 0, state_->size.width, state_->size.height));
}

void Screen::Redraw() {
  if (!detail::OnWindowThread("Screen::Redraw")) return;
  MarkAll();
  RunLoop::Get().WakeUp();
}

void Screen::SetSize(gfx::Size size) {
  if (!detail::OnWindowThread("Screen::SetSize")) return;
  size.width = std::max(1, size.width);
  size.height = std::max(1, size.height);
  state_->size = size;
  state_->surface = std::make_unique<gfx::Surface>(size.width, size.height);
  state_->backend->ScreenResized(size);
  MarkAll();
}

gfx::Size Screen::GetSize() const {
  return detail::OnWindowThread("Screen::GetSize") ? state_->size : gfx::Size{};
}

void Screen::SetDesktopColour(gfx::Colour colour) {
  if (!detail::OnWindowThread("Screen::SetDesktopColour")) return;
  state_->desktop = colour;
  MarkAll();
}

void Screen::SetBackend(std::unique_ptr<Backend> backend) {
  if (!detail::OnWindowThread("Screen::SetBackend")) return;
  state_->backend = backend ? std::move(backend) : std::make_unique<HeadlessBackend>();
  state_->backend->ScreenResized(state_->size);
  MarkAll();
  Compose();
}

Backend* Screen::GetBackend() const {
  return detail::OnWindowThread("Screen::GetBackend") ? state_->backend.get() : nullptr;
}

void Screen::Compose() {
  if (!detail::OnWindowThread("Screen::Compose")) return;
  if (state_->dirty.empty()) return;
  std::vector<Rect> dirty;
  dirty.swap(state_->dirty);
  Rect changed{};
  for (const Rect& area : dirty) {
    DrawScene(gfx::CairoSurface(*state_->surface), Point{0, 0}, area, state_->desktop);
    changed = changed.IsEmpty() ? area : changed.Union(area);
  }
  cairo_surface_mark_dirty(gfx::CairoSurface(*state_->surface));
  state_->backend->Present(*state_->surface, changed);
}

// Refused, it answers the surface as last composed, unchanged.
const gfx::Surface& Screen::Surface() {
  if (!detail::OnWindowThread("Screen::Surface")) return *state_->surface;
  WindowSystem::Get().PaintPass();
  Compose();
  return *state_->surface;
}

std::unique_ptr<gfx::Surface> Screen::CaptureWindow(WindowHandle window) {
  if (!detail::OnWindowThread("Screen::CaptureWindow")) return nullptr;
  auto& system = WindowSystem::Get();
  if (system.Find(window) == nullptr) return nullptr;
  system.PaintPass();
  const Rect area = system.ScreenRect(window);
  auto shot = std::make_unique<gfx::Surface>(std::max(1, area.width), std::max(1, area.height));
  DrawScene(gfx::CairoSurface(*shot), Point{area.Left(), area.Top()}, area, state_->desktop);
  cairo_surface_mark_dirty(gfx::CairoSurface(*shot));
  return shot;
}

bool Screen::WriteScreenshot(const std::string& pngPath) {
  return detail::OnWindowThread("Screen::WriteScreenshot") && Surface().WritePng(pngPath);
}

bool Screen::WriteWindowScreenshot(WindowHandle window, const std::string& pngPath) {
  auto shot = CaptureWindow(window);
  return shot != nullptr && shot->WritePng(pngPath);
}

std::uint32_t Screen::PixelAt(gfx::Point p) {
  if (!detail::OnWindowThread("Screen::PixelAt")) return 0;
  const gfx::Surface& surface = Surface();
  if (p.x < 0 || p.y < 0 || p.x >= state_->size.width || p.y >= state_->size.height) return 0;
  return surface.PixelAt(p.x, p.y);
}

namespace ScreenInput {

ScreenAccess::State& State() { return ScreenAccess::Of(Screen::Get()); }

void MarkDirty(const Rect& screenRect) {
  auto& state = State();
  const Rect area = screenRect.Intersect(Rect::FromLTRB(0, 0, state.size.width, state.size.height));
  if (area.IsEmpty()) return;
  AddDamage(state.dirty, area);
  RunLoop::Get().WakeUp();
}

bool HasDirty() { return !State().dirty.empty(); }

}  // namespace ScreenInput

}  // namespace win
