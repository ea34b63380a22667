/*
 * Sizes a button from its normal image, or from its text when it has no image, and paints
 * background, image and text in that order. The setters store their values before calling Place or
 * Resize, because ContentSize reads them.
 */
#include "view/ImgButton.h"

#include "gfx/Canvas.h"
#include "gfx/Text.h"

namespace view {

win::WindowHandle ImgButton::CreateButton(win::WindowHandle parent, int id) {
  return CreateButtonWindow(parent, id);
}

void ImgButton::Init(const gfx::Bitmap* normal, int x, int y, const gfx::Bitmap* pressed,
                     std::u16string_view text) {
  normal_ = normal;
  pressed_ = pressed;
  text_ = text;
  Place(x, y);
}

void ImgButton::SetImages(const gfx::Bitmap* normal, const gfx::Bitmap* pressed) {
  normal_ = normal;
  pressed_ = pressed;
  Resize();
}

void ImgButton::SetText(std::u16string_view text) {
  text_ = text;
  Resize();
}

void ImgButton::SetFont(const gfx::Font* font) {
  font_ = font;
  Resize();
}

const gfx::Font& ImgButton::Font() const { return font_ != nullptr ? *font_ : DefaultButtonFont(); }

gfx::Size ImgButton::ContentSize() const {
  if (normal_ != nullptr) {
    // The scaled size is cut to whole pixels: 15 pixels at scale 1.25 give 18. The pressed image
    // has no say in the size.
    return gfx::Size{static_cast<int>(static_cast<float>(normal_->Width()) * DpiScale()),
                     static_cast<int>(static_cast<float>(normal_->Height()) * DpiScale())};
  }
  if (text_.empty()) return {};
  const gfx::Size text = gfx::MeasureText(text_, Font()).Ceil();
  return gfx::Size{text.width + 2 * Scaled(4), text.height + 2 * Scaled(2)};
}

void ImgButton::PaintButton(gfx::Canvas& canvas, const win::Rect& client) {
  if (auto background = OuterBackground()) canvas.FillRect(client, *background);
  // Without a pressed image the normal one stays while the button is held down.
  const gfx::Bitmap* image = IsPressed() && pressed_ != nullptr ? pressed_ : normal_;
  const double alpha = IsWindowEnabled() ? 1.0 : 0.5;
  if (image != nullptr) canvas.DrawImage(*image, client, std::nullopt, alpha);
  if (!text_.empty()) {
    // Disabled text gets about half opacity, 0x80 of 0xFF, to match the image's 0.5.
    canvas.DrawText(text_, Font(), gfx::Colour::FromGdi(0x000000).WithAlpha(alpha < 1 ? 0x80 : 0xFF), client,
                    gfx::TextFormat::SingleLine(gfx::HAlign::Center));
  }
}

}  // namespace view
