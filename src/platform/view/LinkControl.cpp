#include "view/LinkControl.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

#include "gfx/Canvas.h"
#include "gfx/TextLayout.h"
#include "gfx/Utf.h"
#include "view/ControlPaint.h"

namespace view {

namespace {

const gfx::Font& DefaultLinkFont() {
  static const gfx::Font font(16, gfx::FontWeight::Normal);
  return font;
}

guint16 Channel(std::uint8_t value) { return static_cast<guint16>(value * 257); }

// The shown text laid out at a width (no limit when negative), with each anchor's byte range.
struct LinkLayout {
  gfx::LayoutPtr layout;
  std::vector<std::pair<int, int>> linkBytes;  // [begin, end) in the layout's UTF-8 text, per anchor
};

LinkLayout MakeLinkLayout(const ParsedLinkText& parsed, const gfx::Font& font, int width,
                          std::optional<gfx::Colour> linkColour) {
  LinkLayout made;
  const std::string utf8 = gfx::ToUtf8(parsed.text);
  made.layout = gfx::MakeLayout(utf8, font, width, -1, gfx::TextFormat::Wrapped());
  PangoAttrList* attributes = pango_attr_list_new();
  for (const LinkItem& link : parsed.links) {
    const int begin =
        static_cast<int>(gfx::ToUtf8(std::u16string_view(parsed.text).substr(0, link.begin)).size());
    const int end =
        static_cast<int>(gfx::ToUtf8(std::u16string_view(parsed.text).substr(0, link.end)).size());
    made.linkBytes.emplace_back(begin, end);
    if (begin == end) continue;
    PangoAttribute* underline = pango_attr_underline_new(PANGO_UNDERLINE_SINGLE);
    underline->start_index = static_cast<guint>(begin);
    underline->end_index = static_cast<guint>(end);
    pango_attr_list_insert(attributes, underline);
    if (linkColour) {
      PangoAttribute* colour = pango_attr_foreground_new(
          Channel(linkColour->Red()), Channel(linkColour->Green()), Channel(linkColour->Blue()));
      colour->start_index = static_cast<guint>(begin);
      colour->end_index = static_cast<guint>(end);
      pango_attr_list_insert(attributes, colour);
    }
  }
  pango_layout_set_attributes(made.layout.get(), attributes);
  pango_attr_list_unref(attributes);
  return made;
}

}  // namespace

LinkControl::LinkControl() = default;

void LinkControl::SetMarkup(std::u16string_view markup) {
  markup_ = markup;
  if (IsWindow()) SetWindowText(markup);
  parsed_ = ParseLinkMarkup(markup_);
  Invalidate(true);
}

void LinkControl::Sync() const {
  if (!IsWindow()) return;
  std::u16string text = GetWindowText();
  if (text == markup_) return;
  markup_ = std::move(text);
  parsed_ = ParseLinkMarkup(markup_);
}

const ParsedLinkText& LinkControl::Parsed() const {
  Sync();
  return parsed_;
}

void LinkControl::SetFont(const gfx::Font* font, bool redraw) {
  font_ = font;
  if (redraw) Invalidate(true);
}

const gfx::Font& LinkControl::Font() const { return font_ != nullptr ? *font_ : DefaultLinkFont(); }

void LinkControl::SetLinkColour(gfx::Colour colour) {
  linkColour_ = colour;
  Invalidate(true);
}

void LinkControl::SetLinkDefaultColours(bool useTextColour) {
  defaultColours_ = useTextColour;
  Invalidate(true);
}

int LinkControl::GetIdealHeight(int width) const { return GetIdealSize(width).height; }

gfx::Size LinkControl::GetIdealSize(int maxWidth) const {
  LinkLayout made = MakeLinkLayout(Parsed(), Font(), maxWidth, std::nullopt);
  return gfx::LayoutSize(made.layout.get()).Ceil();
}

win::Rect LinkControl::LinkBounds(int index) const {
  const ParsedLinkText& parsed = Parsed();
  if (index < 0 || index >= static_cast<int>(parsed.links.size()) || !IsWindow()) return {};
  LinkLayout made = MakeLinkLayout(parsed, Font(), GetClientRect().width, std::nullopt);
  const auto [begin, end] = made.linkBytes[static_cast<std::size_t>(index)];
  if (begin == end) return {};
  int lineNumber = 0;
  int x0 = 0;
  pango_layout_index_to_line_x(made.layout.get(), begin, FALSE, &lineNumber, &x0);
  PangoLayoutLine* line = pango_layout_get_line_readonly(made.layout.get(), lineNumber);
  int x1 = 0;
  pango_layout_line_index_to_x(line, std::min(end, line->start_index + line->length), FALSE, &x1);
  PangoRectangle glyph;
  pango_layout_index_to_pos(made.layout.get(), begin, &glyph);
  const int left = PANGO_PIXELS_FLOOR(std::min(x0, x1));
  const int right = PANGO_PIXELS_CEIL(std::max(x0, x1));
  return win::Rect{left, PANGO_PIXELS_FLOOR(glyph.y), right - left, PANGO_PIXELS_CEIL(glyph.height)};
}

int LinkControl::LinkAtPoint(win::Point at) const {
  const ParsedLinkText& parsed = Parsed();
  if (parsed.links.empty() || !IsWindow() || !GetClientRect().Contains(at)) return -1;
  LinkLayout made = MakeLinkLayout(parsed, Font(), GetClientRect().width, std::nullopt);
  int index = 0;
  int trailing = 0;
  if (!pango_layout_xy_to_index(made.layout.get(), at.x * PANGO_SCALE, at.y * PANGO_SCALE, &index,
                                &trailing)) {
    return -1;
  }
  for (std::size_t i = 0; i < made.linkBytes.size(); ++i) {
    if (index >= made.linkBytes[i].first && index < made.linkBytes[i].second) return static_cast<int>(i);
  }
  return -1;
}

bool LinkControl::ProcessMessage(const win::Message& m, win::Result& result) {
  switch (m.id) {
    case win::Msg::Create: Sync(); return win::Handled(result, 0);
    case win::Msg::Paint: Paint(); return win::Handled(result, 0);
    case win::Msg::EraseBackground: return win::Handled(result, 1);
    case win::Msg::SetText:
      if (auto* text = m.PointerAs<const std::u16string>()) SetMarkup(*text);
      return win::Handled(result, 1);
    case win::Msg::LButtonDown: OnLButtonDown(m.MousePoint()); return win::Handled(result, 0);
    case win::Msg::LButtonUp: OnLButtonUp(m.MousePoint()); return win::Handled(result, 0);
    case win::Msg::MouseMove: OnMouseMove(m.MousePoint()); return win::Handled(result, 0);
    case win::Msg::Size: Invalidate(true); return win::Handled(result, 0);
  }
  return false;
}

void LinkControl::Paint() {
  win::PaintScope scope(Handle());
  gfx::Canvas& canvas = scope.Canvas();
  const win::Rect client = scope.ClientRect();

  const paint::ParentColours parent = paint::AskParentColours(Handle(), win::Msg::CtlColorStatic, Font());
  if (parent.fill) canvas.FillRect(client, *parent.fill);
  const gfx::Colour text = parent.colours.text;
  LinkLayout made = MakeLinkLayout(Parsed(), parent.font, client.width,
                                   defaultColours_ ? std::nullopt : std::optional(linkColour_));

  cairo_t* cr = canvas.Native();
  cairo_save(cr);
  cairo_set_source_rgba(cr, text.Red() / 255.0, text.Green() / 255.0, text.Blue() / 255.0,
                        text.Alpha() / 255.0);
  cairo_move_to(cr, 0, 0);
  pango_cairo_show_layout(cr, made.layout.get());
  cairo_restore(cr);
}

void LinkControl::OnLButtonDown(win::Point at) {
  pressedLink_ = LinkAtPoint(at);
  if (pressedLink_ >= 0) win::SetCapture(Handle());
}

void LinkControl::OnLButtonUp(win::Point at) {
  const int pressed = pressedLink_;
  pressedLink_ = -1;
  if (win::GetCapture() == Handle()) win::ReleaseCapture();
  if (pressed < 0 || LinkAtPoint(at) != pressed) return;
  const LinkItem& link = Parsed().links[static_cast<std::size_t>(pressed)];
  win::LinkNotify notify;
  notify.header.code = win::Notification::Click;
  notify.linkIndex = link.index;
  notify.id = link.id;
  notify.url = link.url;
  win::SendNotify(Handle(), notify.header);
}

void LinkControl::OnMouseMove(win::Point at) {
  win::SetCursor(LinkAtPoint(at) >= 0 ? win::Cursor::Hand : win::Cursor::Arrow);
}

}  // namespace view
