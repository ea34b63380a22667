/*
 * A tab-like button that paints itself and is Normal, Hot or Selected. A press selects it at once
 * and remembers the state before; a release inside keeps the selection, while a release outside or
 * a lost capture takes it back. Mouse moves change the look only when no press is running. The
 * button never deselects its neighbours, so the owner of a row has to do that.
 */
#include "controls/DebugSwitchButton.h"

#include "gfx/Canvas.h"
#include "gfx/Path.h"
#include "gfx/Text.h"
#include "view/Utils.h"

namespace tarvel {
namespace {

// The tab's outline: the client rectangle grown by one pixel up and left, so the edges of the fill
// fall outside the window and only the rounded corners show the outer background.
gfx::Path TabShape(const gfx::Rect& shape, bool rounded, int radius) {
  gfx::Path path;
  if (!rounded || radius <= 0) return path.AddRect(shape);
  const double x = shape.x, y = shape.y, w = shape.width, h = shape.height;
  // An arc is given by the box of its full circle, so the box is twice the radius: with a radius
  // of 4 the right-hand one starts at x + w - 8. Only the top corners are rounded; the lower ones
  // stay square.
  const double d = 2.0 * radius;
  path.AddArc(x, y, d, d, 180, 90);
  path.LineTo(x + w - d, y);
  path.AddArc(x + w - d, y, d, d, 270, 90);
  path.LineTo(x + w, y + h);
  path.LineTo(x, y + h);
  return path.Close();
}

}  // namespace

DebugSwitchButton::DebugSwitchButton() : defaultFont_("Arial", 16, gfx::FontWeight::Normal) {}

// Destroyed here, while this class's members still exist, since messages sent during destruction
// can still reach ProcessMessage.
DebugSwitchButton::~DebugSwitchButton() { DestroyWindow(); }

win::WindowHandle DebugSwitchButton::Create(win::WindowHandle parent, int id, bool visible) {
  const std::uint32_t style = win::Style::StandardChild | (visible ? win::Style::Visible : 0);
  return Window::Create(parent, win::Rect{}, {}, style, 0, id);
}

void DebugSwitchButton::SetText(std::u16string_view text, gfx::Colour accent) {
  // Each call sets these four colours again, so different ones have to be assigned after SetText.
  normalBackground = gfx::Colour::FromGdi(0xFFFFFF);
  normalTextColour = gfx::Colour::FromGdi(0x000000);
  accentBackground = accent;
  accentTextColour = gfx::Colour::FromGdi(0xFFFFFF);
  SetWindowText(text);
  const gfx::SizeF measured = gfx::MeasureText(text, font != nullptr ? *font : defaultFont_);
  // The fraction is dropped: a margin of 10 and a text 43.7 wide give 63. The result is kept as
  // the full width, against which PaintButton later compares the window.
  width = static_cast<int>(2 * hMargin + measured.width);
  height = static_cast<int>(2 * vMargin + measured.height);
  MoveWindow(win::Rect{0, 0, width, height});
}

bool DebugSwitchButton::ProcessMessage(const win::Message& m, win::Result& result) {
  switch (m.id) {
    case win::Msg::Create:
      // Arrives while the window is being created, so a font assigned earlier is kept and one
      // assigned later replaces the default.
      if (font == nullptr) font = &defaultFont_;
      textColour = gfx::Colour::FromGdi(0x000000);
      return win::Handled(result, 0);
    case win::Msg::Paint: {
      win::PaintScope scope(Handle());
      const win::Rect client = GetClientRect();
      PaintButton(scope.Canvas(), client);
      return win::Handled(result, 0);
    }
    case win::Msg::LButtonDown: OnLButtonDown(); break;
    case win::Msg::LButtonUp:
      // Decided before the base sends the click: the parent may destroy the button while it handles it.
      if (stateBeforePress_) EndPress(GetClientRect().Contains(m.MousePoint()));
      break;
    case win::Msg::CaptureChanged:
      // EndPress clears stateBeforePress_, so once a release has been handled, a capture change
      // that follows is not taken for a cancelled press.
      if (stateBeforePress_ && m.AsWindow() != Handle()) EndPress(false);
      break;
  }
  return ButtonBase::ProcessMessage(m, result);
}

void DebugSwitchButton::OnLButtonDown() {
  stateBeforePress_ = state;
  SetState(Selected);
}

void DebugSwitchButton::EndPress(bool clicked) {
  // Callers must have checked that a press is running, as the optional is read without a test.
  const State before = *stateBeforePress_;
  stateBeforePress_.reset();
  if (clicked) return;
  // Hot or not is decided by where the mouse is now.
  SetState(before == Selected ? Selected : (mouseInside_ ? Hot : Normal));
}

void DebugSwitchButton::OnMouseOver(std::optional<win::Point> at) {
  const bool inside = at.has_value();
  if (inside == mouseInside_) return;
  // Stored before the early returns below, because EndPress needs the current value even when the
  // look did not change during the press.
  mouseInside_ = inside;
  if (sticky && state == Selected) return;
  if (stateBeforePress_) return;  // the press decides the look until it ends
  SetState(inside ? Hot : Normal);
}

// Repaints only on a real change. Code that writes `state` directly has to call Invalidate itself.
void DebugSwitchButton::SetState(State next) {
  if (state == next) return;
  state = next;
  Invalidate(false);
}

void DebugSwitchButton::PaintButton(gfx::Canvas& canvas, const win::Rect& client) {
  // A client area of 100 by 30 gives a shape from -1 to 100 across and from -1 to 30 down.
  const gfx::Rect shape{-1, -1, client.width + 1, client.height + 1};
  const bool accent = state == Selected || state == Hot;
  const gfx::Colour fill = (accent ? accentBackground : normalBackground).WithAlpha(0xFF);
  textColour = (accent ? accentTextColour : normalTextColour).WithAlpha(0xFF);

  canvas.FillRect(shape, outerBackground.WithAlpha(0xFF));
  const gfx::Path path = TabShape(shape, rounded, cornerRadius);
  canvas.FillPath(path, fill);
  if (borderColour) canvas.DrawPath(path, gfx::Pen{borderColour->WithAlpha(0xFF), 1});
  const std::u16string text = Text();
  if (text.empty()) return;
  if (client.width >= width) {
    view::Utils::DrawTextCenter(canvas, text, font, textColour, shape);
  } else {
    // Narrowed by its row: one line, ended with "…" inside the margins.
    const gfx::Rect inside{hMargin, 0, std::max(0, client.width - 2 * hMargin), client.height};
    canvas.DrawText(text, font != nullptr ? *font : defaultFont_, textColour, inside,
                    gfx::TextFormat::SingleLine(gfx::HAlign::Center).WithEllipsis());
  }
}

}  // namespace tarvel
