#pragma once

#include <string>
#include <string_view>

#include "gfx/Font.h"
#include "view/ButtonBase.h"

namespace view {

// What the text buttons share (SwitchButton, SwitchImageButton): a text in the owner's font, inner
// margins around the content and optionally rounded corners. Setters that change the content size
// resize the button (see ButtonBase for the edges that stay).
class LabelButton : public ButtonBase {
 public:
  void SetText(std::u16string_view text);
  const std::u16string& Text() const { return text_; }
  // Inner margins in pixels (defaults 10 and 6).
  void SetHMargin(int pixels);
  void SetVMargin(int pixels);
  // Rounded corners, with the corner ellipse's width and height (pixels; default 8 x 8).
  void SetRoundRect(bool rounded);
  void SetRoundRectPoint(int width, int height);

 protected:
  LabelButton() = default;

  win::WindowHandle CreateLabelButton(win::WindowHandle parent, const gfx::Font* font, int id);
  void SetTextQuietly(std::u16string_view text) { text_ = text; }
  const gfx::Font& Font() const;
  // The text's single-line size in the font (0 x 0 for no text).
  gfx::Size TextSize() const;
  int HMargin() const { return hMargin_; }
  int VMargin() const { return vMargin_; }
  // The corner ellipse to paint the body with (0 x 0 when not rounded).
  int CornerWidth() const { return rounded_ ? cornerWidth_ : 0; }
  int CornerHeight() const { return rounded_ ? cornerHeight_ : 0; }

 private:
  const gfx::Font* font_ = nullptr;
  std::u16string text_;
  int hMargin_ = 10;
  int vMargin_ = 6;
  bool rounded_ = false;
  int cornerWidth_ = 8;
  int cornerHeight_ = 8;
};

}  // namespace view
