/*
 * Draws a flat text button in one of two colour pairs and works out its size from its text. Init
 * stores the text and colours and then places the button; painting picks the pair from the
 * selected look that the base class reports. Text, font, margins and corner sizes come from the
 * base class.
 */
#include "view/SwitchButton.h"

#include "gfx/Canvas.h"
#include "gfx/Text.h"
#include "view/ControlPaint.h"

namespace view {

win::WindowHandle SwitchButton::CreateButton(win::WindowHandle parent, const gfx::Font* font, int id) {
  return CreateLabelButton(parent, font, id);
}

void SwitchButton::Init(int x, int y, std::u16string_view text, gfx::Colour background,
                        gfx::Colour textColour, gfx::Colour pressedBackground,
                        gfx::Colour pressedTextColour) {
  SetTextQuietly(text);
  background_ = background;
  textColour_ = textColour;
  pressedBackground_ = pressedBackground;
  pressedTextColour_ = pressedTextColour;
  Place(x, y);
}

gfx::Size SwitchButton::ContentSize() const {
  // An empty text still takes one line, so an untitled button keeps its height.
  const gfx::Size text = gfx::MeasureText(Text(), Font()).Ceil();
  // A text measured as 40.2 by 16.3 is rounded up to 41 by 17; margins of 10 and 5 then give 61 by
  // 27.
  return gfx::Size{text.width + 2 * HMargin(), text.height + 2 * VMargin()};
}

void SwitchButton::PaintButton(gfx::Canvas& canvas, const win::Rect& client) {
  if (auto outer = OuterBackground()) canvas.FillRect(client, *outer);
  const bool pressedLook = ShowsSelectedLook();
  gfx::Colour fill = pressedLook ? pressedBackground_ : background_;
  gfx::Colour text = pressedLook ? pressedTextColour_ : textColour_;
  if (!IsWindowEnabled()) {
    fill = paint::Faded(fill);
    // The fill is faded first because the text's fading takes the faded fill, the colour it will
    // stand on.
    text = paint::Faded(text, fill);
  }
  paint::Body(canvas, client, fill, CornerWidth(), CornerHeight());
  canvas.DrawText(Text(), Font(), text, client, gfx::TextFormat::SingleLine(gfx::HAlign::Center));
}

}  // namespace view
