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
  void Present(const gfx::Surface&, const std::vector<Rect>&) override {}
};

void SetCairoColour(cairo_t* cr, gfx::Colour c) {
  cairo_set_source_rgba(cr, c.Red() / 255.0, c.Green() / 255.0, c.Blue() / 255.0, c.Alpha() / 255.0);
}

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

// A cairo region that destroys itself.
struct RegionDeleter {
  void operator()(cairo_region_t* region) const { cairo_region_destroy(region); }
};
using RegionPtr = std::unique_ptr<cairo_region_t, RegionDeleter>;

cairo_rectangle_int_t CairoRect(const Rect& r) { return cairo_rectangle_int_t{r.x, r.y, r.width, r.height}; }

RegionPtr MakeRegion(const Rect& r) {
  const cairo_rectangle_int_t rect = CairoRect(r);
  return RegionPtr(cairo_region_create_rectangle(&rect));
}

RegionPtr MakeRegion(const std::vector<Rect>& rects) {
  RegionPtr region(cairo_region_create());
  for (const Rect& r : rects) {
    const cairo_rectangle_int_t rect = CairoRect(r);
    cairo_region_union_rectangle(region.get(), &rect);
  }
  return region;
}

// The pixels a window region covers wholly: its rectangle without the boxes of its corner ellipses,
// the only place where the antialiased clip of AddRoundRectPath covers a pixel partly.
RegionPtr RegionInterior(const Rect& windowRect, const Region& region) {
  const Rect b = region.bounds.Offset(windowRect.Left(), windowRect.Top());
  const double rx = std::min(region.ellipseWidth / 2.0, b.width / 2.0),
               ry = std::min(region.ellipseHeight / 2.0, b.height / 2.0);
  if (rx <= 0 || ry <= 0) return MakeRegion(NormalisedRect(b));
  const int cx = static_cast<int>(std::ceil(rx)), cy = static_cast<int>(std::ceil(ry));
  return MakeRegion(
      std::vector<Rect>{NormalisedRect(Rect::FromLTRB(b.Left(), b.Top() + cy, b.Right(), b.Bottom() - cy)),
                        NormalisedRect(Rect::FromLTRB(b.Left() + cx, b.Top(), b.Right() - cx, b.Bottom()))});
}

// One window as the compositor sees it: where it lies on the screen, what of it may show (its rectangle
// within its parents'), and the window regions that clip it (its own and its parents').
struct Layer {
  const gfx::Surface* surface = nullptr;
  Rect screenRect;
  Rect clip;
  std::vector<std::pair<Rect, const Region*>> regions;  // the region's window on screen, the region
  bool opaque = false;
  RegionPtr whole;    // where its regions cover its pixels wholly (all of clip without regions)
  RegionPtr visible;  // the part of the composed area where nothing opaque lies above it
};

// The shown windows that reach into `bounds`, bottom first (a window's children above it).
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

void ClipToRegion(cairo_t* cr, const cairo_region_t* region) {
  const int n = cairo_region_num_rectangles(region);
  for (int i = 0; i < n; ++i) {
    cairo_rectangle_int_t r;
    cairo_region_get_rectangle(region, i, &r);
    cairo_rectangle(cr, r.x, r.y, r.width, r.height);
  }
  cairo_clip(cr);
}

// Paints the layer's surface inside `part` (screen coordinates), clipped to its window regions when
// `clipRegions` is set.
void PaintLayer(cairo_t* cr, const Layer& layer, const cairo_region_t* part, bool clipRegions,
                cairo_operator_t op) {
  cairo_save(cr);
  ClipToRegion(cr, part);
  if (clipRegions) {
    for (const auto& [windowRect, region] : layer.regions) {
      AddRoundRectPath(cr, windowRect.Left() + region->bounds.Left(), windowRect.Top() + region->bounds.Top(),
                       windowRect.Left() + region->bounds.Right(), windowRect.Top() + region->bounds.Bottom(),
                       region->ellipseWidth, region->ellipseHeight);
      cairo_clip(cr);
    }
  }
  cairo_set_operator(cr, op);
  cairo_set_source_surface(cr, gfx::CairoSurface(*layer.surface), layer.screenRect.Left(),
                           layer.screenRect.Top());
  cairo_paint(cr);
  cairo_restore(cr);
}

// Composes the scene inside `area` (screen coordinates) onto `target`, whose top-left pixel is the
// screen point `targetOrigin`, at the cost of the area: only the windows that reach into it are walked,
// each is drawn only where nothing opaque lies above it (an opaque window with a region hides what lies
// below its region's interior), and the antialiased clip of window regions is drawn only along their
// rounded corners; inside them a pixel is the window's own (opaque) or blended over what lies below.
void DrawScene(cairo_surface_t* target, Point targetOrigin, const cairo_region_t* area, gfx::Colour desktop) {
  if (cairo_region_is_empty(area)) return;
  cairo_rectangle_int_t extents;
  cairo_region_get_extents(area, &extents);
  const Rect bounds{extents.x, extents.y, extents.width, extents.height};

  auto& system = WindowSystem::Get();
  std::vector<Layer> layers;
  for (WindowHandle top : system.ShownCompositionOrder())
    CollectLayers(system, system.Find(top), Point{0, 0}, bounds, {}, layers);

  RegionPtr covered(cairo_region_create());
  for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
    it->visible = MakeRegion(it->clip);
    cairo_region_intersect(it->visible.get(), area);
    cairo_region_subtract(it->visible.get(), covered.get());
    it->whole = MakeRegion(it->clip);
    for (const auto& [windowRect, region] : it->regions)
      cairo_region_intersect(it->whole.get(), RegionInterior(windowRect, *region).get());
    if (it->opaque) cairo_region_union(covered.get(), it->whole.get());
  }
  RegionPtr bare(cairo_region_copy(area));
  cairo_region_subtract(bare.get(), covered.get());

  cairo_t* cr = cairo_create(target);
  cairo_translate(cr, -targetOrigin.x, -targetOrigin.y);
  if (!cairo_region_is_empty(bare.get())) {
    cairo_save(cr);
    ClipToRegion(cr, bare.get());
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    SetCairoColour(cr, desktop);
    cairo_paint(cr);
    cairo_restore(cr);
  }
  for (const Layer& layer : layers) {
    if (layer.surface == nullptr || cairo_region_is_empty(layer.visible.get())) continue;
    RegionPtr inside(cairo_region_copy(layer.visible.get()));
    cairo_region_intersect(inside.get(), layer.whole.get());
    if (!cairo_region_is_empty(inside.get()))
      PaintLayer(cr, layer, inside.get(), false, layer.opaque ? CAIRO_OPERATOR_SOURCE : CAIRO_OPERATOR_OVER);
    RegionPtr edge(cairo_region_copy(layer.visible.get()));
    cairo_region_subtract(edge.get(), layer.whole.get());
    if (!cairo_region_is_empty(edge.get())) PaintLayer(cr, layer, edge.get(), true, CAIRO_OPERATOR_OVER);
  }
  cairo_destroy(cr);
}

}  // namespace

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
  const RegionPtr area = MakeRegion(dirty);
  DrawScene(gfx::CairoSurface(*state_->surface), Point{0, 0}, area.get(), state_->desktop);
  cairo_surface_mark_dirty(gfx::CairoSurface(*state_->surface));
  std::vector<Rect> changed(static_cast<std::size_t>(cairo_region_num_rectangles(area.get())));
  for (std::size_t i = 0; i < changed.size(); ++i) {
    cairo_rectangle_int_t r;
    cairo_region_get_rectangle(area.get(), static_cast<int>(i), &r);
    changed[i] = Rect{r.x, r.y, r.width, r.height};
  }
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
  DrawScene(gfx::CairoSurface(*shot), Point{area.Left(), area.Top()}, MakeRegion(area).get(),
            state_->desktop);
  cairo_surface_mark_dirty(gfx::CairoSurface(*shot));
  return shot;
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
