#include "gfx/Text.h"

#include <list>
#include <string>
#include <unordered_map>
#include <utility>

#include "gfx/CairoNative.h"
#include "gfx/TextLayout.h"
#include "gfx/Utf.h"

namespace gfx {
namespace {

struct ContextDeleter {
  void operator()(PangoContext* context) const { g_object_unref(context); }
};

// One Pango context per thread (Pango objects are not thread-safe), with fixed font options so that
// the same text measures and draws the same on every surface: greyscale anti-aliasing, slight hinting,
// and metrics hinted to whole pixels as GDI text is.
PangoContext* SharedContext() {
  thread_local std::unique_ptr<PangoContext, ContextDeleter> context = [] {
    PangoContext* made = pango_font_map_create_context(pango_cairo_font_map_get_default());
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
    pango_cairo_context_set_font_options(made, options);
    cairo_font_options_destroy(options);
    return std::unique_ptr<PangoContext, ContextDeleter>(made);
  }();
  return context.get();
}

// A single line shows line breaks as spaces (a CR LF pair as one).
std::string JoinLines(std::string_view utf8) {
  std::string joined;
  joined.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    if (utf8[i] == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n') continue;
    joined += (utf8[i] == '\r' || utf8[i] == '\n') ? ' ' : utf8[i];
  }
  return joined;
}

PangoAlignment ToPango(HAlign align) {
  switch (align) {
    case HAlign::Center: return PANGO_ALIGN_CENTER;
    case HAlign::Right: return PANGO_ALIGN_RIGHT;
    case HAlign::Left: break;
  }
  return PANGO_ALIGN_LEFT;
}

LayoutPtr BuildLayout(std::string_view utf8, const Font& font, int width, int height,
                      const TextFormat& format) {
  LayoutPtr layout(pango_layout_new(SharedContext()));
  pango_layout_set_font_description(layout.get(), PangoDescription(font));
  const std::string text = format.singleLine ? JoinLines(utf8) : std::string(utf8);
  // Pango wants valid UTF-8; invalid bytes become U+FFFD rather than cutting the text short.
  gchar* valid = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
  pango_layout_set_text(layout.get(), valid, -1);
  g_free(valid);
  pango_layout_set_alignment(layout.get(), ToPango(format.horizontal));

  const bool wraps = format.wordWrap && !format.singleLine;
  if (width > 0 && (wraps || format.endEllipsis)) {
    pango_layout_set_width(layout.get(), width * PANGO_SCALE);
    pango_layout_set_wrap(layout.get(), PANGO_WRAP_WORD_CHAR);
  }
  // Without wrapping every line is ellipsized on its own; with it, the last line that fits the height.
  if (format.endEllipsis && width > 0 && (!wraps || height >= 0)) {
    pango_layout_set_ellipsize(layout.get(), PANGO_ELLIPSIZE_END);
    if (wraps) pango_layout_set_height(layout.get(), height * PANGO_SCALE);
  }
  return layout;
}

// Shaping text is the dear part of drawing it, and windows draw the same texts in every paint: the
// layouts made last are kept, per thread, under everything that shapes them.
class LayoutCache {
 public:
  LayoutPtr Get(std::string_view utf8, const Font& font, int width, int height, const TextFormat& format) {
    const bool wraps = format.wordWrap && !format.singleLine;
    // Limits that do not change the layout are left out of the key, so more paints share it.
    if (width <= 0 || !(wraps || format.endEllipsis)) width = 0;
    if (!(format.endEllipsis && wraps && width > 0)) height = -1;
    std::string key(utf8);
    key += '\0';
    key += font.Family();
    key += '\0';
    key += std::to_string(font.PixelSize()) + (font.IsBold() ? "b" : "n") + std::to_string(width) + "," +
           std::to_string(height) + "," + std::to_string(static_cast<int>(format.horizontal)) +
           (format.wordWrap ? "w" : "-") + (format.singleLine ? "s" : "-") + (format.endEllipsis ? "e" : "-");

    if (auto found = index_.find(key); found != index_.end()) {
      entries_.splice(entries_.begin(), entries_, found->second);
      return Share(found->second->second.get());
    }
    entries_.emplace_front(key, BuildLayout(utf8, font, width, height, format));
    index_.emplace(std::move(key), entries_.begin());
    if (entries_.size() > kCapacity) {
      index_.erase(entries_.back().first);
      entries_.pop_back();
    }
    return Share(entries_.front().second.get());
  }

 private:
  static constexpr std::size_t kCapacity = 256;
  using Entries = std::list<std::pair<std::string, LayoutPtr>>;

  static LayoutPtr Share(PangoLayout* layout) {
    return LayoutPtr(static_cast<PangoLayout*>(g_object_ref(layout)));
  }

  Entries entries_;  // the most recently used first
  std::unordered_map<std::string, Entries::iterator> index_;
};

}  // namespace

LayoutPtr MakeLayout(std::string_view utf8, const Font& font, int width, int height,
                     const TextFormat& format) {
  thread_local LayoutCache cache;
  return cache.Get(utf8, font, width, height, format);
}

LayoutPtr MakeUncachedLayout(std::string_view utf8, const Font& font, int width, int height,
                             const TextFormat& format) {
  return BuildLayout(utf8, font, width, height, format);
}

SizeF LayoutSize(PangoLayout* layout) {
  PangoRectangle logical;
  pango_layout_get_extents(layout, nullptr, &logical);
  return SizeF{static_cast<double>(logical.width) / PANGO_SCALE,
               static_cast<double>(logical.height) / PANGO_SCALE};
}

SizeF MeasureText(std::string_view utf8, const Font& font, int maxWidth) {
  TextFormat format;
  format.wordWrap = maxWidth > 0;
  return LayoutSize(MakeLayout(utf8, font, maxWidth, -1, format).get());
}

SizeF MeasureText(std::u16string_view text, const Font& font, int maxWidth) {
  return MeasureText(ToUtf8(text), font, maxWidth);
}

int CountLines(std::u16string_view text, const Font& font, int maxWidth) {
  TextFormat format;
  format.wordWrap = maxWidth > 0;
  return pango_layout_get_line_count(MakeLayout(ToUtf8(text), font, maxWidth, -1, format).get());
}

}  // namespace gfx
