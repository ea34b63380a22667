/*
 * Draws a selectable button with an image, a text, an optional delete mark and an optional dot,
 * and sizes itself to hold them. ContentSize and PaintButton must count the same parts and gaps,
 * or the content no longer fits. DeleteMarkRect is the shared answer to where the mark is:
 * painting, hovering and clicking all use it. A click on the mark is recorded for IsDelete and
 * does not select the button.
 */
#include "view/SwitchImageButton.h"

#include <algorithm>

#include "gfx/Canvas.h"
#include "gfx/Text.h"
#include "view/ControlPaint.h"

namespace view {

namespace {

// Fractions are cut off: 25 pixels at a scale of 1.25 become 31. A missing image takes no room.
gfx::Size ScaledSize(const gfx::Bitmap* image, float scale) {
  if (image == nullptr) return {};
  return gfx::Size{static_cast<int>(static_cast<float>(image->Width()) * scale),
                   static_cast<int>(static_cast<float>(image->Height()) * scale)};
}

// Takes each side on its own, so 10 by 30 and 20 by 5 give 20 by 30. Sizing by both images keeps
// the button's size when the look changes.
gfx::Size Larger(gfx::Size a, gfx::Size b) {
  return gfx::Size{std::max(a.width, b.width), std::max(a.height, b.height)};
}

}  // namespace

SwitchImageButton::SwitchImageButton() { SetRadio(true); }

win::WindowHandle SwitchImageButton::CreateButton(win::WindowHandle parent, const gfx::Font* font, int id) {
  return CreateLabelButton(parent, font, id);
}

// The image pointers are kept as they are, so the bitmaps must outlive their use by the button.
void SwitchImageButton::Init(int x, int y, std::u16string_view text, gfx::Colour normalBackground,
                             gfx::Colour normalText, const gfx::Bitmap* normalImage,
                             gfx::Colour selectedBackground, gfx::Colour selectedText,
                             const gfx::Bitmap* selectedImage) {
  SetTextQuietly(text);
  normal_ = Look{normalBackground, normalText, normalImage};
  selected_ = Look{selectedBackground, selectedText, selectedImage};
  Place(x, y);
}

void SwitchImageButton::SetTextAlign(int code) {
  // Codes out of range go to the nearest valid one: -1 becomes 0 and 7 becomes 2. Alignment does
  // not enter ContentSize, so a repaint is enough.
  align_ = std::clamp(code, 0, 2);
  Invalidate(false);
}

void SwitchImageButton::SetColorBorder(gfx::Colour colour) {
  border_ = colour;
  Invalidate(false);
}

void SwitchImageButton::SetDotRight(bool show) {
  dotRight_ = show;
  // The dot counts in ContentSize, so showing or hiding it changes the button's size.
  Resize();
}

// This image switches the mark on. With null there is no mark to size, paint or hit, even if a
// pressed image is set.
void SwitchImageButton::SetImageDeleteNormal(const gfx::Bitmap* image) {
  deleteNormal_ = image;
  Resize();
}

void SwitchImageButton::SetImageDeletePressed(const gfx::Bitmap* image) {
  deletePressed_ = image;
  Invalidate(false);
}

gfx::Size SwitchImageButton::ImageSize() const {
  return Larger(ScaledSize(normal_.image, DpiScale()), ScaledSize(selected_.image, DpiScale()));
}

gfx::Size SwitchImageButton::DeleteMarkSize() const {
  return Larger(ScaledSize(deleteNormal_, DpiScale()), ScaledSize(deletePressed_, DpiScale()));
}

gfx::Size SwitchImageButton::ContentSize() const {
  const gfx::Size image = ImageSize();
  const gfx::Size text = TextSize();
  const gfx::Size mark = deleteNormal_ != nullptr ? DeleteMarkSize() : gfx::Size{};
  // At scale 1, a 24 by 24 image and a 50 by 16 text make 24 + 6 + 50 = 80 wide; the dot adds 6 +
  // 8. With margins of 10 and 5 the button is 114 by 34.
  int width = image.width + text.width;
  if (image.width > 0 && text.width > 0) width += Gap();
  if (mark.width > 0) width += Gap() + mark.width;
  if (dotRight_) width += Gap() + DotDiameter();
  const int height = std::max({image.height, text.height, mark.height, dotRight_ ? DotDiameter() : 0});
  return gfx::Size{width + 2 * HMargin(), height + 2 * VMargin()};
}

win::Rect SwitchImageButton::DeleteMarkRect() const {
  if (deleteNormal_ == nullptr || !IsWindow()) return {};
  const win::Rect client = GetClientRect();
  const gfx::Size mark = DeleteMarkSize();
  // In a client area 200 wide and 40 high, with a margin of 10, a 16 by 16 mark stands at x = 174,
  // y = 12.
  return win::Rect{client.Right() - HMargin() - mark.width, (client.height - mark.height) / 2, mark.width,
                   mark.height};
}

// Every click overwrites the flag, so IsDelete speaks of the latest one. ClickSelects makes the
// same test with the opposite answer.
void SwitchImageButton::OnClick(win::Point at) { isDelete_ = DeleteMarkRect().Contains(at); }

bool SwitchImageButton::ClickSelects(win::Point at) const { return !DeleteMarkRect().Contains(at); }

void SwitchImageButton::OnMouseOver(std::optional<win::Point> at) {
  const bool over = at && DeleteMarkRect().Contains(*at);
  // Stops moves that do not cross the mark's edge, which would otherwise each cause a repaint. No
  // point counts as being off the mark.
  if (over == overDeleteMark_) return;
  overDeleteMark_ = over;
  InvalidateRect(DeleteMarkRect(), false);
}

void SwitchImageButton::PaintButton(gfx::Canvas& canvas, const win::Rect& client) {
  if (auto outer = OuterBackground()) canvas.FillRect(client, *outer);
  // A press on the delete mark does not show the selected look: that click does not select.
  const bool selectedLook = IsSelected() || (IsPressed() && !overDeleteMark_);
  const Look& look = selectedLook ? selected_ : normal_;
  const bool enabled = IsWindowEnabled();
  const gfx::Colour textColour = enabled ? look.text : paint::Faded(look.text, look.background);

  paint::Body(canvas, client, look.background, CornerWidth(), CornerHeight(), border_);

  // The delete mark and the dot take the right end; image and text share the rest.
  int right = client.Right() - HMargin();
  if (deleteNormal_ != nullptr) {
    const win::Rect mark = DeleteMarkRect();
    const gfx::Bitmap* image = overDeleteMark_ && deletePressed_ != nullptr ? deletePressed_ : deleteNormal_;
    canvas.DrawImage(*image, mark, std::nullopt, enabled ? 1.0 : 0.5);
    // From here right is the end of the free space. With the mark at x = 174 and a gap of 6 it is
    // 168; a dot of 8 then covers 160 to 168 and leaves 154.
    right = mark.x - Gap();
  }
  if (dotRight_) {
    const int d = DotDiameter();
    canvas.FillEllipse(win::Rect{right - d, (client.height - d) / 2, d, d},
                       gfx::Colour::FromRgb(0xE5, 0x39, 0x35));
    right -= d + Gap();
  }

  // A selected look without an image of its own keeps showing the normal one.
  const gfx::Bitmap* image = look.image != nullptr ? look.image : normal_.image;
  const gfx::Size imageSize = ScaledSize(image, DpiScale());
  const gfx::Size textSize = TextSize();
  const int gap = imageSize.width > 0 && textSize.width > 0 ? Gap() : 0;
  const int left = HMargin();
  const int room = std::max(0, right - left);

  int imageX = left;
  // With left 10 and right 154 the room is 144; content 80 wide starts at 10 + 32 = 42.
  if (align_ == kAlignCenter) imageX = left + (room - (imageSize.width + gap + textSize.width)) / 2;
  const int textLeft = imageX + imageSize.width + gap;
  win::Rect textRect{textLeft, 0, std::max(0, right - textLeft), client.height};
  // Left also serves the centred case, where imageX has already centred image and text as one
  // block.
  gfx::HAlign textAlign = gfx::HAlign::Left;
  if (align_ == kAlignImageLeft) textAlign = gfx::HAlign::Center;

  if (image != nullptr) {
    canvas.DrawImage(
        *image, win::Rect{imageX, (client.height - imageSize.height) / 2, imageSize.width, imageSize.height},
        std::nullopt, enabled ? 1.0 : 0.5);
  }
  if (!Text().empty()) {
    // Text wider than the space left for it ends in an ellipsis, so it stays clear of the dot and
    // the mark.
    canvas.DrawText(Text(), Font(), textColour, textRect,
                    gfx::TextFormat::SingleLine(textAlign, gfx::VAlign::Center).WithEllipsis());
  }
}

}  // namespace view
