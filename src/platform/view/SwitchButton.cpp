#include "view/SwitchButton.h"

#include <algorithm>

#include "gfx/Canvas.h"
#include "gfx/Text.h"
#include "view/ControlPaint.h"

namespace view {

win::WindowHandle SwitchButton::CreateButton(win::WindowHandle parent, const gfx::Font* font, int id) {
  font_ = font;
  return CreateButtonWindow(parent, id);
}

void SwitchButton::Init(int x, int y, std::u16string_view text, gfx::Colour background,
                        gfx::Colour textColour, gfx::Colour pressedBackground,
                        gfx::Colour pressedTextColour) {
  text_ = text;
  background_ = background;
  textColour_ = textColour;
  pressedBackground_ = pressedBackground;
  pressedTextColour_ = pressedTextColour;
  Place(x, y);
}

void SwitchButton::SetText(std::u16string_view text) {
  text_ = text;
  Resize();
}

void SwitchButton::SetHMargin(int pixels) {
  hMargin_ = std::max(0, pixels);
  Resize();
}

void SwitchButton::SetVMargin(int pixels) {
  vMargin_ = std::max(0, pixels);
  Resize();
}

void SwitchButton::SetRoundRect(bool rounded) {
  rounded_ = rounded;
  Invalidate(false);
}

void SwitchButton::SetRoundRectPoint(int width, int height) {
  cornerWidth_ = std::max(0, width);
  cornerHeight_ = std::max(0, height);
  Invalidate(false);
}

const gfx::Font& SwitchButton::Font() const { return font_ != nullptr ? *font_ : DefaultButtonFont(); }

gfx::Size SwitchButton::ContentSize() const {
  const gfx::Size text = gfx::MeasureText(text_, Font()).Ceil();
  return gfx::Size{text.width + 2 * hMargin_, text.height + 2 * vMargin_};
}

void SwitchButton::PaintButton(gfx::Canvas& canvas, const win::Rect& client) {
  if (auto outer = OuterBackground()) canvas.FillRect(client, *outer);
  const bool pressedLook = ShowsSelectedLook();
  gfx::Colour fill = pressedLook ? pressedBackground_ : background_;
  gfx::Colour text = pressedLook ? pressedTextColour_ : textColour_;
  if (!IsWindowEnabled()) {
    fill = paint::Faded(fill);
    text = paint::Faded(text, fill);
  }
  paint::Body(canvas, client, fill, rounded_ ? cornerWidth_ : 0, rounded_ ? cornerHeight_ : 0);
  canvas.DrawText(text_, Font(), text, client, gfx::TextFormat::SingleLine(gfx::HAlign::Center));
}

}  // namespace view
