/*
 * Owns ARGB32 pixel buffers as Cairo image surfaces and offers clearing, PNG output and direct
 * pixel access on them. New surfaces come from a requested size, or from an existing Cairo surface
 * through NativeAccess::Adopt, and both paths meet in the constructor that takes an Impl. Code
 * that writes through Data() steps rows by Stride() and calls MarkDirty() afterwards, before Cairo
 * draws with the surface again.
 */
#include "gfx/Surface.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "gfx/CairoNative.h"

namespace gfx {
namespace {

cairo_surface_t* CreateImage(Size size) {
  // Cairo reports failure through the surface's status, not a null pointer, so the status is what
  // gets tested. A negative width or height counts as 0.
  cairo_surface_t* surface =
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(0, size.width), std::max(0, size.height));
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    // Too large for Cairo: an empty surface keeps every operation harmless.
    cairo_surface_destroy(surface);
    surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 0, 0);
  }
  return surface;
}

}  // namespace

// A Cairo image surface of format ARGB32, one reference held.
struct Surface::Impl {
  explicit Impl(cairo_surface_t* adopted) : surface(adopted) {}
  ~Impl() { cairo_surface_destroy(surface); }
  // A copy would drop the same single reference twice.
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;

  cairo_surface_t* surface;
};

Surface::Surface(Size size) : Surface(std::make_unique<Impl>(CreateImage(size))) {}

// The size is read back from Cairo, not taken from the request: if 40000 x 10 is refused, size_
// becomes 0 x 0. It reads through impl_, so impl_ has to be declared before size_ in the class.
Surface::Surface(std::unique_ptr<Impl> impl)
    : impl_(std::move(impl)),
      size_{cairo_image_surface_get_width(impl_->surface), cairo_image_surface_get_height(impl_->surface)} {}

Surface::~Surface() = default;

// The source is left with a null impl_ and a zero size; the PNG methods test the size before they
// touch impl_, the other methods don't.
Surface::Surface(Surface&& other) noexcept
    : impl_(std::move(other.impl_)), size_(std::exchange(other.size_, Size{})) {}

Surface& Surface::operator=(Surface&& other) noexcept {
  if (this != &other) {
    impl_ = std::move(other.impl_);
    size_ = std::exchange(other.size_, Size{});
  }
  return *this;
}

cairo_surface_t* detail::NativeAccess::SurfaceOf(const Surface& surface) { return surface.impl_->surface; }

// Takes over the caller's reference even when it returns null: a surface of the wrong kind is
// destroyed here.
std::unique_ptr<Surface> detail::NativeAccess::Adopt(cairo_surface_t* surface) {
  if (!surface) return nullptr;
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
      cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE ||
      cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32) {
    cairo_surface_destroy(surface);
    return nullptr;
  }
  return std::unique_ptr<Surface>(new Surface(std::make_unique<Surface::Impl>(surface)));
}

void Surface::Clear(Colour colour) {
  cairo_t* cr = cairo_create(impl_->surface);
  // SOURCE replaces the pixels, alpha included; with the default OVER, a fully transparent colour
  // would change nothing.
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_rgba(cr, colour.Red() / 255.0, colour.Green() / 255.0, colour.Blue() / 255.0,
                        colour.Alpha() / 255.0);
  cairo_paint(cr);
  cairo_destroy(cr);
}

bool Surface::WritePng(const std::string& utf8Path) const {
  if (size_.IsEmpty()) return false;
  return cairo_surface_write_to_png(impl_->surface, utf8Path.c_str()) == CAIRO_STATUS_SUCCESS;
}

std::vector<std::uint8_t> Surface::EncodePng() const {
  std::vector<std::uint8_t> png;
  if (size_.IsEmpty()) return png;
  // Cairo calls this once per chunk of output, with &png as the closure.
  auto append = [](void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
  };
  // A failure midway may leave some chunks behind, so they are dropped and the caller gets an
  // empty vector.
  if (cairo_surface_write_to_png_stream(impl_->surface, append, &png) != CAIRO_STATUS_SUCCESS) png.clear();
  return png;
}

std::uint8_t* Surface::Data() {
  // Completes pending Cairo drawing so that the memory holds the current pixels.
  cairo_surface_flush(impl_->surface);
  return cairo_image_surface_get_data(impl_->surface);
}

const std::uint8_t* Surface::Data() const {
  cairo_surface_flush(impl_->surface);
  return cairo_image_surface_get_data(impl_->surface);
}

int Surface::Stride() const { return cairo_image_surface_get_stride(impl_->surface); }

void Surface::MarkDirty() { cairo_surface_mark_dirty(impl_->surface); }

}  // namespace gfx
