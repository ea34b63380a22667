#pragma once

#include <string>
#include <string_view>

#include "gfx/Colour.h"
#include "gfx/Font.h"
#include "view/LabelButton.h"

namespace view {

// Text button (the main and copy buttons of the connection window, "ok", "Close"): a flat rectangle,
// rounded when asked, in its normal colours, and in its pressed colours while pressed (or selected, for
// a radio button). A disabled button is drawn faded. It sizes itself:
//   width = hMargin + text width + hMargin, height = vMargin + text line height + vMargin.
class SwitchButton : public LabelButton {
 public:
  win::WindowHandle CreateButton(win::WindowHandle parent, const gfx::Font* font, int id);

  // Position (see ButtonBase for negative values), text, normal and pressed colours.
  void Init(int x, int y, std::u16string_view text, gfx::Colour background, gfx::Colour textColour,
            gfx::Colour pressedBackground, gfx::Colour pressedTextColour);

 protected:
  gfx::Size ContentSize() const override;
  void PaintButton(gfx::Canvas& canvas, const win::Rect& client) override;

 private:
  gfx::Colour background_ = gfx::Colour::FromGdi(0xE0E0E0);
  gfx::Colour textColour_ = gfx::Colour::FromGdi(0x000000);
  gfx::Colour pressedBackground_ = gfx::Colour::FromGdi(0xC0C0C0);
  gfx::Colour pressedTextColour_ = gfx::Colour::FromGdi(0x000000);
};

}  // namespace view
