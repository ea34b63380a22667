/*
 * Runs the tile from its window messages. Creation fixes the picture's size and makes the tooltip,
 * a size message places picture, badge and texts, and painting draws from those stored positions.
 * Hover, leave, press and release change the colours, press offset and flags and then invalidate,
 * so the next paint shows the new state. Scale must be set before creation and the fonts before
 * the first layout, because sizes are derived from them there.
 */
#include "controls/ToolButton.h"

#include <cstdlib>

#include "controls/ControlColours.h"
#include "gfx/Bitmap.h"
#include "gfx/Canvas.h"
#include "gfx/Text.h"
#include "view/Tooltip.h"
#include "view/Utils.h"

namespace tarvel {
namespace {

// Shared by every tool button: computed at the first layout of any of them, from that button's scale.
struct ToolMetrics {
  // Horizontal space between the picture's right edge and the texts.
  int gap;
  // How far the title starts above the picture's top edge.
  int rise;
  // Left inset of the picture, and also the vertical space between title and subtitle.
  int margin;
};

const ToolMetrics& SharedMetrics(float scale) {
  // The casts cut off fractions: a first scale of 1.25 gives 22, 5 and 7.
  static const ToolMetrics metrics{static_cast<int>(18 * scale), static_cast<int>(4 * scale),
                                   static_cast<int>(6 * scale)};
  return metrics;
}

}  // namespace

ToolButton::ToolButton(const gfx::Bitmap* picture_, std::u16string title_, std::u16string subtitle_)
    : picture(picture_), title(std::move(title_)), subtitle(std::move(subtitle_)) {}

ToolButton::~ToolButton() {
  // The window goes first, while the tooltip still exists and this class's ProcessMessage is still
  // the active override; in the base destructor it no longer would be.
  DestroyWindow();
  toolTip_.reset();
}

win::WindowHandle ToolButton::Create(win::WindowHandle parent, int id, const gfx::Rect& rect) {
  SetOpaque(true);  // the tile fills its whole client area
  return Window::Create(parent, rect, title, win::Style::StandardChild | win::Style::Visible, 0, id);
}

bool ToolButton::ProcessMessage(const win::Message& m, win::Result& result) {
  switch (m.id) {
    case win::Msg::Create: return win::Handled(result, OnCreate());
    case win::Msg::Size: Layout(m.NewSize().width, m.NewSize().height); return win::Handled(result, 0);
    case win::Msg::Paint: Paint(); return win::Handled(result, 0);
    // Reports the background as erased, because PaintContent fills the whole client area itself;
    // erasing first would only add flicker.
    case win::Msg::EraseBackground: return win::Handled(result, 1);
    case win::Msg::MouseMove: OnMouseMove(m); return win::Handled(result, 0);
    case win::Msg::MouseHover: OnMouseHover(); return win::Handled(result, 0);
    case win::Msg::MouseLeave: OnMouseLeave(); return win::Handled(result, 0);
    case win::Msg::LButtonDown: OnLButtonDown(); return win::Handled(result, 0);
    case win::Msg::LButtonUp: OnLButtonUp(); return win::Handled(result, 0);
    case win::Msg::LButtonDblClk: return win::Handled(result, 0);  // no second press, so no second click
    case win::Msg::CtlColorButton: return win::Handled(result, Transparent(*m.Colours()));
  }
  return false;
}

win::Result ToolButton::OnCreate() {
  // Layout positions the picture but never sizes it, so the size must be known before the first
  // size message. At scale 1.5 it is 90 by 90.
  pictureRect.width = static_cast<int>(60 * scale);
  pictureRect.height = static_cast<int>(60 * scale);
  toolTip_ = std::make_unique<view::Tooltip>();
  toolTip_->CreateTooltip(Handle());
  toolTip_->AddTool(Handle(), subtitle);
  badgePosition = gfx::Point{};
  pressed = false;
  return 0;
}

void ToolButton::Layout(int width, int height) {
  const ToolMetrics& metrics = SharedMetrics(scale);
  pictureRect.x = metrics.margin;
  pictureRect.y = std::abs((height - pictureRect.height) / 2);
  if (badgeImage != nullptr) {
    // Centres the badge on the picture's top right corner. With the picture at 6, 10 and 60 wide,
    // a 20 by 20 badge at scale 1 lands at 56, 0. The badge must be set before the layout that is
    // to place it.
    badgePosition.x = pictureRect.x + pictureRect.width - static_cast<int>(badgeImage->Width() * scale) / 2;
    badgePosition.y = pictureRect.y - static_cast<int>(badgeImage->Height() * scale) / 2;
  }
  titleRect.x = pictureRect.x + pictureRect.width + metrics.gap;
  titleRect.y = std::abs(pictureRect.y - metrics.rise);
  const int textWidth = width - titleRect.x;
  const gfx::Size titleSize = view::Utils::GetTextExtent(title, titleFont, textWidth);
  titleRect.width = titleSize.width;
  titleRect.height = titleSize.height;
  const gfx::Size subtitleSize = view::Utils::GetTextExtent(subtitle, subtitleFont, textWidth);
  subtitleRect = gfx::Rect{titleRect.x, titleRect.y + metrics.margin + titleRect.height, subtitleSize.width,
                           subtitleSize.height};
  const int blockHeight = subtitleRect.Bottom() - titleRect.y;
  // A text block taller than the picture is centred in the tile instead, keeping the distance
  // between its lines. At scale 1 and height 80, with texts 40 and 30 high, the block runs from 6
  // to 82; 76 exceeds 60, so the title moves to 2 and the subtitle from 52 to 48.
  if (blockHeight > pictureRect.height) {
    const int distance = subtitleRect.y - titleRect.y;
    titleRect.y = (height - blockHeight) / 2;
    subtitleRect.y = titleRect.y + distance;
  }
  Invalidate();
}

void ToolButton::Paint() {
  win::PaintScope scope(Handle());
  const gfx::Size size = GetClientRect().GetSize();
  PaintContent(scope.Canvas(), size);
}

void ToolButton::PaintContent(gfx::Canvas& canvas, gfx::Size size) {
  canvas.FillRect(gfx::Rect::FromSize(size), fillColour);
  // Below scale 1 the width is 0, which draws one pixel wide.
  canvas.FrameRect(gfx::Rect::FromSize(size),
                   gfx::Pen{borderColour, static_cast<double>(static_cast<int>(scale))});

  // The press offset is added only while drawing, so a press needs no new layout.
  view::Utils::DrawImage(canvas, picture, pictureRect.Offset(pressOffset));
  if (badgeImage != nullptr) {
    const gfx::Size badgeSize{static_cast<int>(badgeImage->Width() * scale),
                              static_cast<int>(badgeImage->Height() * scale)};
    const gfx::Point at = badgePosition.Offset(pressOffset.x, pressOffset.y);
    canvas.DrawImage(*badgeImage, gfx::Rect::FromOriginSize(at, badgeSize));
    // Badge text appears only on top of a badge image, and needs a font as well.
    if (badgeFont != nullptr && !badgeText.empty()) {
      const gfx::Rect textRect{at.x + static_cast<int>(2 * scale), at.y, badgeSize.width, badgeSize.height};
      canvas.DrawText(badgeText, *badgeFont, gfx::Colour::FromGdi(0xFFFFFF), textRect,
                      gfx::TextFormat::SingleLine(gfx::HAlign::Center).WithEllipsis());
    }
  }
  view::Utils::DrawTextInRect(canvas, title, titleFont, kTextColour, titleRect.Offset(pressOffset));
  view::Utils::DrawTextInRect(canvas, subtitle, subtitleFont, kTextColour, subtitleRect.Offset(pressOffset));
}

void ToolButton::OnMouseMove(const win::Message& m) {
  if (toolTip_) toolTip_->RelayEvent(m);
  // One request covers a whole visit of the mouse; the flag stays set until it leaves. If the
  // request fails, the flag stays false and the next move tries again.
  if (!tracking) {
    tracking = win::TrackMouseEvent(Handle(), win::Track::Hover | win::Track::Leave, kHoverTimeMs);
  }
}

void ToolButton::OnMouseHover() {
  borderColour = hoverBorderColour;
  Invalidate();
}

// Leaving also abandons a press: with the flag cleared, a later release over the tile posts no
// command.
void ToolButton::OnMouseLeave() {
  borderColour = normalBorderColour;
  fillColour = gfx::Colour::FromGdi(0xFFFFFF);
  pressOffset = gfx::Point{};
  tracking = false;
  pressed = false;
  Invalidate();
}

void ToolButton::OnLButtonDown() {
  pressed = true;
  // Doubled before the cast, so scale 1.5 shifts by 3 pixels, not 2.
  const int t = static_cast<int>(scale + scale);
  pressOffset = gfx::Point{t, t};
  fillColour = pressedFillColour;
  Invalidate();
  // Paints at once, so that even a quick click shows the pressed look.
  UpdateWindow();
}

void ToolButton::OnLButtonUp() {
  pressOffset = gfx::Point{};
  fillColour = gfx::Colour::FromGdi(0xFFFFFF);
  Invalidate();
  // Posted rather than sent, so the parent acts on the click after this handler has returned.
  if (pressed) {
    pressed = false;
    const win::WindowHandle parent = GetParent();
    win::PostMessage(parent, win::Msg::Command,
                     win::PackCommand(win::GetDlgCtrlID(Handle()), win::Code::Clicked),
                     reinterpret_cast<win::LParam>(Handle()));
  }
}

}  // namespace tarvel
