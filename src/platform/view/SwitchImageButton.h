#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "gfx/Bitmap.h"
#include "gfx/Colour.h"
#include "gfx/Font.h"
#include "view/LabelButton.h"

namespace view {

// Image-and-text button with a normal and a selected look (device entries, the Wi-Fi button, the
// detail button). It is a radio button unless told otherwise: a click leaves it selected. An optional
// delete mark sits at its right end; IsDelete tells whether the last click hit it (such a click does not
// change the look). The button sizes itself:
//   width  = hMargin + image + gap + text + [gap + delete mark] + [gap + dot] + hMargin
//   height = vMargin + max(image, text line, delete mark) + vMargin
// with the images at their pixel size times the DPI scale and gap = 6 x DPI scale (only between parts
// that are present).
class SwitchImageButton : public LabelButton {
 public:
  // Text alignment codes (SetTextAlign), for a button wider than its content:
  enum TextAlign {
    kAlignLeft = 0,       // image at the left margin, the text right after it
    kAlignCenter = 1,     // image and text together, centred
    kAlignImageLeft = 2,  // image at the left margin, the text centred in the space right of it
  };

  SwitchImageButton();

  win::WindowHandle CreateButton(win::WindowHandle parent, const gfx::Font* font, int id);

  // Position (see ButtonBase for negative values), text, and the two looks. Images are not owned and
  // may be null.
  void Init(int x, int y, std::u16string_view text, gfx::Colour normalBackground, gfx::Colour normalText,
            const gfx::Bitmap* normalImage, gfx::Colour selectedBackground, gfx::Colour selectedText,
            const gfx::Bitmap* selectedImage);

  void SetTextAlign(int code);
  // A one-pixel outline in this colour (none by default).
  void SetColorBorder(gfx::Colour colour);
  // A small notification dot at the right end of the content.
  void SetDotRight(bool show);

  void SetImageDeleteNormal(const gfx::Bitmap* image);
  void SetImageDeletePressed(const gfx::Bitmap* image);
  // The last click hit the delete mark.
  bool IsDelete() const { return isDelete_; }
  // The delete mark's rectangle in client coordinates (empty without a delete image).
  win::Rect DeleteMarkRect() const;

 protected:
  gfx::Size ContentSize() const override;
  void PaintButton(gfx::Canvas& canvas, const win::Rect& client) override;
  void OnClick(win::Point at) override;
  bool ClickSelects(win::Point at) const override;
  void OnMouseOver(std::optional<win::Point> at) override;

 private:
  struct Look {
    gfx::Colour background = gfx::Colour::FromGdi(0xFFFFFF);
    gfx::Colour text = gfx::Colour::FromGdi(0x000000);
    const gfx::Bitmap* image = nullptr;
  };
  gfx::Size ImageSize() const;
  gfx::Size DeleteMarkSize() const;
  int Gap() const { return Scaled(6); }
  int DotDiameter() const { return Scaled(8); }

  Look normal_;
  Look selected_;
  int align_ = kAlignLeft;
  std::optional<gfx::Colour> border_;
  bool dotRight_ = false;
  const gfx::Bitmap* deleteNormal_ = nullptr;
  const gfx::Bitmap* deletePressed_ = nullptr;
  bool isDelete_ = false;
  bool overDeleteMark_ = false;
};

}  // namespace view
