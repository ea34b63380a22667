#include "gfx/StyledText.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "gfx/Canvas.h"
#include "gfx/gdiplus/TextLayout.h"

namespace gfx {
namespace {

// GDI+ measures at most this many character ranges in one call.
constexpr std::size_t kRangesPerCall = 32;

bool SameLine(const Gdiplus::RectF& a, const Gdiplus::RectF& b) { return std::abs(a.Y - b.Y) < 0.5f; }

}  // namespace

// GDI+ has no styled strings: the text is laid out whole (as MeasureText and DrawText lay it out) and
// each UTF-16 unit's box is measured once; the runs are then drawn as the whole text clipped to their
// boxes, so their glyphs sit exactly where the unstyled layout puts them.
struct StyledTextLayout::Impl {
  std::wstring text;
  std::vector<TextRun> runs;
  // One per UTF-16 unit (empty for a line break), measured at the first call that needs them: a layout
  // made to be measured only (a link control's ideal height) never pays for them.
  mutable std::vector<Gdiplus::RectF> boxes;
  mutable std::once_flag measured;

  const std::vector<Gdiplus::RectF>& Boxes(const Font& font, int width) const {
    std::call_once(measured, [&] { MeasureBoxes(font, width); });
    return boxes;
  }
  void MeasureBoxes(const Font& font, int width) const;
  SizeF extent;

  // The rectangle the text is laid out in: `width` wide (0 or less: no limit), of no limit in height.
  // Large sizes rather than GDI+'s zero for "no limit", which Wine's MeasureCharacterRanges takes as
  // an empty rectangle.
  static Gdiplus::RectF LayoutRect(double x, double y, int width) {
    constexpr Gdiplus::REAL kUnlimited = 1e6f;
    return Gdiplus::RectF(static_cast<Gdiplus::REAL>(x), static_cast<Gdiplus::REAL>(y),
                          width > 0 ? static_cast<Gdiplus::REAL>(width) : kUnlimited, kUnlimited);
  }

  // Wrapped at the width, or the text's own lines only.
  static std::unique_ptr<Gdiplus::StringFormat> Format(int width) {
    TextFormat format;
    format.wordWrap = width > 0;
    return gdiplus::MakeStringFormat(format);
  }

  // The boxes of [begin, end) as a region, moved by (dx, dy).
  void AddRun(Gdiplus::Region& region, std::size_t begin, std::size_t end, int dx, int dy) const {
    for (std::size_t i = begin; i < std::min(end, boxes.size()); ++i) {
      Gdiplus::RectF box = boxes[i];
      if (box.Width <= 0 || box.Height <= 0) continue;
      box.Offset(static_cast<Gdiplus::REAL>(dx), static_cast<Gdiplus::REAL>(dy));
      region.Union(box);
    }
  }
};

void StyledTextLayout::Impl::MeasureBoxes(const Font& font, int width) const {
  boxes.assign(text.size(), Gdiplus::RectF());
  if (text.empty()) return;
  const Gdiplus::Font& native = gdiplus::FontOf(font);

  Gdiplus::Graphics& graphics = gdiplus::MeasuringGraphics();
  const auto format = Format(width);
  const Gdiplus::RectF layout = LayoutRect(0, 0, width);
  const std::size_t size = text.size();
  for (std::size_t i = 0; i < size;) {
    std::vector<Gdiplus::CharacterRange> ranges;
    while (i < size && ranges.size() < kRangesPerCall) {
      const bool pair = text[i] >= 0xD800 && text[i] < 0xDC00 && i + 1 < size;
      ranges.emplace_back(static_cast<INT>(i), pair ? 2 : 1);
      i += pair ? 2 : 1;
    }
    format->SetMeasurableCharacterRanges(static_cast<INT>(ranges.size()), ranges.data());
    std::vector<Gdiplus::Region> regions(ranges.size());
    graphics.MeasureCharacterRanges(text.c_str(), static_cast<INT>(size), &native, layout, format.get(),
                                    static_cast<INT>(regions.size()), regions.data());
    for (std::size_t r = 0; r < regions.size(); ++r) {
      Gdiplus::RectF box;
      regions[r].GetBounds(&box, &graphics);
      const auto start = static_cast<std::size_t>(ranges[r].First);
      boxes[start] = box;
      if (ranges[r].Length == 2) boxes[start + 1] = box;  // inside the pair: its box
    }
  }
}

StyledTextLayout::StyledTextLayout(std::u16string_view text, const std::vector<TextRun>& runs,
                                   const Font& font, int width)
    : impl_(std::make_unique<Impl>()), font_(font), width_(width) {
  impl_->text = gdiplus::WideText(text);
  impl_->runs = runs;
  impl_->extent = MeasureText(text, font_, width);
}

StyledTextLayout::~StyledTextLayout() = default;

Size StyledTextLayout::Extent() const { return impl_->extent.Ceil(); }

std::optional<std::size_t> StyledTextLayout::OffsetAt(Point at) const {
  impl_->Boxes(font_, width_);
  const auto x = static_cast<Gdiplus::REAL>(at.x), y = static_cast<Gdiplus::REAL>(at.y);
  for (std::size_t i = 0; i < impl_->boxes.size(); ++i) {
    const Gdiplus::RectF& box = impl_->boxes[i];
    if (x >= box.X && x < box.X + box.Width && y >= box.Y && y < box.Y + box.Height) {
      // The first UTF-16 offset of the character (the start of a surrogate pair for its second unit).
      return i > 0 && impl_->text[i] >= 0xDC00 && impl_->text[i] < 0xE000 && impl_->text[i - 1] >= 0xD800 &&
                     impl_->text[i - 1] < 0xDC00
                 ? i - 1
                 : i;
    }
  }
  return std::nullopt;
}

Rect StyledTextLayout::FirstLineBounds(std::size_t begin, std::size_t end) const {
  end = std::min(end, impl_->Boxes(font_, width_).size());
  std::optional<Gdiplus::RectF> line;
  for (std::size_t i = begin; i < end; ++i) {
    const Gdiplus::RectF& box = impl_->boxes[i];
    if (box.Width <= 0 || box.Height <= 0) continue;
    if (!line) {
      line = box;
    } else if (SameLine(*line, box)) {
      Gdiplus::RectF::Union(*line, *line, box);
    } else {
      break;
    }
  }
  if (!line) return {};
  const int left = static_cast<int>(std::floor(line->X));
  const int right = static_cast<int>(std::ceil(line->X + line->Width));
  return Rect{left, static_cast<int>(std::floor(line->Y)), right - left,
              static_cast<int>(std::ceil(line->Height))};
}

// Defined here, where the layout's inside is known.
void Canvas::DrawStyledText(const StyledTextLayout& text, Colour colour, Point at) {
  const StyledTextLayout::Impl& layout = *text.impl_;
  if (layout.text.empty()) return;
  if (!layout.runs.empty()) layout.Boxes(text.GetFont(), text.Width());
  Gdiplus::Graphics& graphics = detail::NativeAccess::GraphicsOf(*this);
  const Gdiplus::Font& font = gdiplus::FontOf(text.GetFont());
  const auto format = StyledTextLayout::Impl::Format(text.Width());
  const Gdiplus::RectF rect = StyledTextLayout::Impl::LayoutRect(at.x, at.y, text.Width());
  auto brushOf = [](Colour c) {
    return Gdiplus::SolidBrush(Gdiplus::Color(c.Alpha(), c.Red(), c.Green(), c.Blue()));
  };
  auto draw = [&](Colour c) {
    const Gdiplus::SolidBrush brush = brushOf(c);
    graphics.DrawString(layout.text.c_str(), static_cast<INT>(layout.text.size()), &font, rect, format.get(),
                        &brush);
  };

  // The text in its own colour outside the coloured runs, then once per run colour inside the boxes of
  // that colour's runs: as many drawings as colours, however many runs there are.
  std::vector<std::pair<Colour, std::unique_ptr<Gdiplus::Region>>> colours;
  Gdiplus::Region coloured;
  coloured.MakeEmpty();
  for (const TextRun& run : layout.runs) {
    if (!run.colour || run.begin >= run.end) continue;
    auto same =
        std::find_if(colours.begin(), colours.end(), [&](const auto& c) { return c.first == *run.colour; });
    if (same == colours.end()) {
      colours.emplace_back(*run.colour, std::make_unique<Gdiplus::Region>());
      colours.back().second->MakeEmpty();
      same = colours.end() - 1;
    }
    layout.AddRun(*same->second, run.begin, run.end, at.x, at.y);
    layout.AddRun(coloured, run.begin, run.end, at.x, at.y);
  }
  Gdiplus::GraphicsState state = graphics.Save();
  graphics.ExcludeClip(&coloured);
  draw(colour);
  graphics.Restore(state);
  for (const auto& [runColour, region] : colours) {
    state = graphics.Save();
    graphics.IntersectClip(region.get());
    draw(runColour);
    graphics.Restore(state);
  }

  // Underlines: a line under each line's part of the run, at the font's baseline plus a little.
  Gdiplus::FontFamily family;
  font.GetFamily(&family);
  const int style = font.GetStyle();
  const double pixels = font.GetSize();
  const double ascent = pixels * family.GetCellAscent(style) / std::max<UINT16>(1, family.GetEmHeight(style));
  const double thickness = std::max(1.0, std::round(pixels / 14));
  for (const TextRun& run : layout.runs) {
    if (!run.underline) continue;
    const Gdiplus::SolidBrush brush = brushOf(run.colour.value_or(colour));
    std::optional<Gdiplus::RectF> line;
    auto underline = [&] {
      if (!line) return;
      const double y = std::round(at.y + line->Y + ascent + thickness);
      graphics.FillRectangle(&brush, static_cast<Gdiplus::REAL>(at.x + line->X),
                             static_cast<Gdiplus::REAL>(y), line->Width,
                             static_cast<Gdiplus::REAL>(thickness));
    };
    for (std::size_t i = run.begin; i < std::min(run.end, layout.boxes.size()); ++i) {
      const Gdiplus::RectF& box = layout.boxes[i];
      if (box.Width <= 0 || box.Height <= 0) continue;
      if (line && SameLine(*line, box)) {
        Gdiplus::RectF::Union(*line, *line, box);
      } else {
        underline();
        line = box;
      }
    }
    underline();
  }
}

}  // namespace gfx
