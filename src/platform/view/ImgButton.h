#pragma once

#include <string>
#include <string_view>

#include "gfx/Bitmap.h"
#include "gfx/Font.h"
#include "view/ButtonBase.h"

namespace view {

// Image button (close buttons, the guide's back and advance arrows): the normal image, and the pressed
// image while the left button is down on it. Its size is the normal image's pixel size times the DPI
// scale (0 x 0 without an image, or the text's size when it only has a text). An optional text is drawn
// centred over the image. The background colour (SetBkgColor) fills the button behind the image.
class ImgButton : public ButtonBase {
 public:
  win::WindowHandle CreateButton(win::WindowHandle parent, int id);

  // Images (not owned, may be null), position (see ButtonBase for negative values) and text.
  void Init(const gfx::Bitmap* normal, int x, int y, const gfx::Bitmap* pressed,
            std::u16string_view text = {});

  void SetImages(const gfx::Bitmap* normal, const gfx::Bitmap* pressed);
  void SetText(std::u16string_view text);
  void SetFont(const gfx::Font* font);

 protected:
  gfx::Size ContentSize() const override;
  void PaintButton(gfx::Canvas& canvas, const win::Rect& client) override;

 private:
  const gfx::Font& Font() const;

  const gfx::Bitmap* normal_ = nullptr;
  const gfx::Bitmap* pressed_ = nullptr;
  const gfx::Font* font_ = nullptr;
  std::u16string text_;
};

}  // namespace view
