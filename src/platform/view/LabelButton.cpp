/*
 * Holds the text, font, margins and corner settings for derived buttons, which do the painting.
 * Changes that affect the content size call Resize; corner changes need just a repaint.
 */
#include "view/LabelButton.h"

#include <algorithm>

#include "gfx/Text.h"

namespace view {

win::WindowHandle LabelButton::CreateLabelButton(win::WindowHandle parent, const gfx::Font* font, int id) {
  font_ = font;
  return CreateButtonWindow(parent, id);
}

void LabelButton::SetText(std::u16string_view text) {
  text_ = text;
  Resize();
}

void LabelButton::SetHMargin(int pixels) {
  hMargin_ = std::max(0, pixels);
  Resize();
}

void LabelButton::SetVMargin(int pixels) {
  vMargin_ = std::max(0, pixels);
  Resize();
}

void LabelButton::SetRoundRect(bool rounded) {
  rounded_ = rounded;
  Invalidate(false);
}

void LabelButton::SetRoundRectPoint(int width, int height) {
  // Negative sizes become 0, which paint::Body draws as square corners.
  cornerWidth_ = std::max(0, width);
  cornerHeight_ = std::max(0, height);
  Invalidate(false);
}

const gfx::Font& LabelButton::Font() const { return font_ != nullptr ? *font_ : DefaultButtonFont(); }

gfx::Size LabelButton::TextSize() const {
  // Rounded up, so a text 40.2 pixels wide gets 41 and is not cut off.
  return text_.empty() ? gfx::Size{} : gfx::MeasureText(text_, Font()).Ceil();
}

}  // namespace view
