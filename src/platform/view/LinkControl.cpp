/*
 * Shows marked-up text whose anchors act as links and reports clicks on them to the parent. The
 * window text is the source: creating the window or changing its text parses it again, which drops
 * both cached measurements. Painting asks the parent for font and colours and lays the lines out;
 * hit tests for clicks and the cursor then read those same lines, so a link answers where it was
 * drawn. Mouse and keyboard input both end in one notification, carrying the anchor's index, id
 * and target.
 */
#include "view/LinkControl.h"

#include "gfx/Canvas.h"
#include "view/ControlPaint.h"

namespace view {

namespace {

const gfx::Font& DefaultLinkFont() {
  static const gfx::Font font(16, gfx::FontWeight::Normal);
  return font;
}

}  // namespace

LinkControl::LinkControl() = default;
LinkControl::~LinkControl() = default;

// With a window, the text goes through Msg::SetText, whose handler parses it. Without one, the
// parse serves measuring alone: Msg::Create later parses the window text and replaces it.
void LinkControl::SetMarkup(std::u16string_view markup) {
  if (IsWindow()) {
    SetWindowText(markup);  // SetText parses it and repaints
  } else {
    Parse(markup);  // measured before its window exists
  }
}

// Layout does not compare the text, so both caches must go here; otherwise old lines would be
// drawn with new link offsets.
void LinkControl::Parse(std::u16string_view markup) {
  parsed_ = ParseLinkMarkup(markup);
  layout_.reset();
  idealSize_.reset();
}

// Keeps the pointer, not a copy, so the font must stay alive while it is set here. Null returns to
// the default font.
void LinkControl::SetFont(const gfx::Font* font, bool redraw) {
  font_ = font;
  layout_.reset();
  idealSize_.reset();
  if (redraw) Invalidate(true);
}

const gfx::Font& LinkControl::Font() const { return font_ != nullptr ? *font_ : DefaultLinkFont(); }

// No cache is dropped: the next paint passes the new colour to Layout, which sees that it differs
// from layoutColour_ and rebuilds.
void LinkControl::SetLinkColour(gfx::Colour colour) {
  linkColour_ = colour;
  Invalidate(true);
}

void LinkControl::SetLinkDefaultColours(bool useTextColour) {
  defaultColours_ = useTextColour;
  Invalidate(true);
}

std::vector<gfx::TextRun> LinkControl::Runs(std::optional<gfx::Colour> linkColour) const {
  std::vector<gfx::TextRun> runs;
  runs.reserve(parsed_.links.size());
  for (const LinkItem& link : parsed_.links)
    runs.push_back(gfx::TextRun{link.begin, link.end, true, linkColour});
  return runs;
}

// The returned reference points into the cache: a later call with another font, width or colour, a
// new text or SetFont destroys that layout.
const gfx::StyledTextLayout& LinkControl::Layout(const gfx::Font& font, int width,
                                                 std::optional<gfx::Colour> linkColour) const {
  if (!layout_ || !(layout_->GetFont() == font) || layout_->Width() != width || layoutColour_ != linkColour) {
    layout_ = std::make_unique<gfx::StyledTextLayout>(parsed_.text, Runs(linkColour), font, width);
    layoutColour_ = linkColour;
  }
  return *layout_;
}

// Hit-testing uses the lines last painted (the parent may answer another font than the control's).
const gfx::StyledTextLayout& LinkControl::ShownLayout() const {
  const int width = GetClientRect().width;
  if (layout_ && layout_->Width() == width) return *layout_;
  // Reached when nothing is laid out yet or the width has changed since. Colours do not move
  // lines, so none is given; a paint that wants a link colour rebuilds the layout.
  return Layout(Font(), width, std::nullopt);
}

int LinkControl::GetIdealHeight(int width) const { return GetIdealSize(width).height; }

// Layouts laid out once: the lines do not depend on the runs' colours, so the layout kept for painting
// measures too; another width's size is kept until the text or the font changes.
gfx::Size LinkControl::GetIdealSize(int maxWidth) const {
  const gfx::Font& font = Font();
  // For example, after a paint at width 200 in this font, asking for 200 reads layout_. Asking for
  // 300 fills idealSize_, a second 300 reuses it, and 400 replaces it.
  if (layout_ && layout_->GetFont() == font && layout_->Width() == maxWidth) return layout_->Extent();
  if (!idealSize_ || !(idealSize_->font == font) || idealSize_->width != maxWidth) {
    idealSize_ = IdealSize{font, maxWidth, gfx::StyledTextLayout(parsed_.text, {}, font, maxWidth).Extent()};
  }
  return idealSize_->size;
}

win::Rect LinkControl::LinkBounds(int index) const {
  if (index < 0 || index >= static_cast<int>(parsed_.links.size()) || !IsWindow()) return {};
  const LinkItem& link = parsed_.links[static_cast<std::size_t>(index)];
  return ShownLayout().FirstLineBounds(link.begin, link.end);
}

// The result is also a position in parsed_.links, since the parser numbers anchors as it appends
// them. Text outside anchors gives -1, as does a point with no character.
int LinkControl::LinkAtPoint(win::Point at) const {
  if (parsed_.links.empty() || !IsWindow() || !GetClientRect().Contains(at)) return -1;
  const std::optional<std::size_t> offset = ShownLayout().OffsetAt(at);
  if (!offset) return -1;
  const LinkItem* link = parsed_.LinkAt(*offset);
  return link != nullptr ? link->index : -1;
}

win::WindowHandle LinkControl::Create(win::WindowHandle parent, const win::Rect& rect,
                                      std::u16string_view markup, std::uint32_t style, std::uint32_t exStyle,
                                      int id) {
  // This parse just looks for an anchor and is discarded; the control's own comes with
  // Msg::Create.
  if (!ParseLinkMarkup(markup).links.empty()) style |= win::Style::TabStop;
  return Window::Create(parent, rect, markup, style, exStyle, id);
}

// True means the message is answered. Where a helper stands before && and returns false, result
// stays untouched and the message is left unhandled.
bool LinkControl::ProcessMessage(const win::Message& m, win::Result& result) {
  switch (m.id) {
    case win::Msg::Create: Parse(GetWindowText()); return win::Handled(result, 0);
    case win::Msg::Paint: Paint(); return win::Handled(result, 0);
    case win::Msg::EraseBackground: return win::Handled(result, 1);
    case win::Msg::SetText:
      // Must run before Parse, which reads the new text back from the window.
      result = DefaultProcessing(m);  // keeps the text as the window's and repaints
      Parse(GetWindowText());
      return true;
    case win::Msg::LButtonDown: OnLButtonDown(m.MousePoint()); return win::Handled(result, 0);
    case win::Msg::LButtonUp: OnLButtonUp(m.MousePoint()); return win::Handled(result, 0);
    case win::Msg::SetCursor: return OnSetCursor() && win::Handled(result, 1);
    case win::Msg::GetDlgCode:
      return !parsed_.links.empty() && win::Handled(result, win::DlgCode::PushButton);
    case win::Msg::Click:
      if (!parsed_.links.empty()) NotifyClick(0);
      return win::Handled(result, 0);
    case win::Msg::KeyDown:
    case win::Msg::KeyUp: return OnKey(m.KeyCode(), m.id == win::Msg::KeyDown) && win::Handled(result, 0);
    // A new width can wrap every line differently, so the whole client area is repainted.
    case win::Msg::Size: Invalidate(true); return win::Handled(result, 0);
  }
  return false;
}

void LinkControl::Paint() {
  win::PaintScope scope(Handle());
  gfx::Canvas& canvas = scope.Canvas();
  const win::Rect client = scope.ClientRect();

  // The parent's font may differ from Font(), so the layout below uses the one in the answer.
  // Without a fill, nothing is painted behind the text.
  const paint::ParentColours parent = paint::AskParentColours(Handle(), win::Msg::CtlColorStatic, Font());
  if (parent.fill) canvas.FillRect(client, *parent.fill);
  const gfx::StyledTextLayout& layout =
      Layout(parent.font, client.width, defaultColours_ ? std::nullopt : std::optional(linkColour_));
  canvas.DrawStyledText(layout, parent.colours.text, win::Point{0, 0});
}

void LinkControl::OnLButtonDown(win::Point at) {
  pressedLink_ = LinkAtPoint(at);
  // Capture brings the release here even when the pointer has left the control. A press outside
  // the anchors takes none.
  if (pressedLink_ >= 0) win::SetCapture(Handle());
}

void LinkControl::OnLButtonUp(win::Point at) {
  const int pressed = pressedLink_;
  // The press is cleared and the capture released before the parent is notified, so its handler
  // finds no press pending.
  pressedLink_ = -1;
  if (win::GetCapture() == Handle()) win::ReleaseCapture();
  // Pressing anchor 1 and releasing on anchor 0 sends nothing. The fresh hit test also keeps the
  // index in range if the text was replaced in between.
  if (pressed < 0 || LinkAtPoint(at) != pressed) return;
  NotifyClick(pressed);
}

// Enter presses the first anchor when the key goes down, Space when it comes up (as a push button).
bool LinkControl::OnKey(win::Key key, bool down) {
  if ((key != win::Key::Return && key != win::Key::Space) || parsed_.links.empty()) return false;
  // Enter down gives true == true and Space up gives false == false, so both notify. Enter up and
  // Space down do not, but are still reported as handled.
  if (down == (key == win::Key::Return)) NotifyClick(0);
  return true;
}

// The index is not checked here: callers pass 0 after making sure there is an anchor, or an index
// just confirmed by a hit test.
void LinkControl::NotifyClick(int pressed) {
  const LinkItem& link = parsed_.links[static_cast<std::size_t>(pressed)];
  win::LinkNotify notify;
  notify.header.code = win::Notification::Click;
  notify.linkIndex = link.index;
  notify.id = link.id;
  notify.url = link.url;
  win::SendNotify(Handle(), notify.header);
}

// The hand over a link; elsewhere default processing sets the arrow.
bool LinkControl::OnSetCursor() {
  if (LinkAtPoint(win::ScreenToClient(Handle(), win::GetCursorPos())) < 0) return false;
  win::SetCursor(win::Cursor::Hand);
  return true;
}

}  // namespace view
