#pragma once

#include <string>
#include <vector>

#include "gfx/Colour.h"
#include "gfx/Rect.h"

namespace gfx {
class Bitmap;
class Canvas;
class Font;
}  // namespace gfx

namespace tarvel {

// The images and texts of one paint, queued by the painters and drawn together in insertion order
// with one anti-aliased painter.
class DrawList {
 public:
  struct Item {
    const gfx::Bitmap* image = nullptr;
    gfx::Rect dest;
    gfx::Rect source;  // a part of the image in its pixels; the whole image when its width is 0
    std::u16string text;
    const gfx::Font* font = nullptr;
    gfx::Colour colour = gfx::Colour::FromArgb(0xFF000000);
  };

  // An image item; a null image queues nothing.
  void AddImage(const gfx::Bitmap* image, const gfx::Rect& dest, const gfx::Rect& source = {});
  // A text item, centred in its rectangle; without a font nothing is queued.
  void AddText(std::u16string text, const gfx::Rect& rect, const gfx::Font* font,
               gfx::Colour colour = gfx::Colour::FromArgb(0xFF000000));

  void Clear() { items_.clear(); }
  const std::vector<Item>& Items() const { return items_; }
  void Draw(gfx::Canvas& canvas) const;

 private:
  std::vector<Item> items_;
};

}  // namespace tarvel
