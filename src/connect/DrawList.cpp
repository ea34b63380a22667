/*
 * Collects image and text items through AddImage and AddText, then Draw replays them onto a
 * canvas. Items keep bare pointers to bitmaps and fonts, so those must stay alive until the last
 * Draw. Draw leaves the queue as it is; Clear empties it.
 */
#include "connect/DrawList.h"

#include "gfx/Bitmap.h"
#include "gfx/Canvas.h"

namespace tarvel {

void DrawList::AddImage(const gfx::Bitmap* image, const gfx::Rect& dest, const gfx::Rect& source) {
  if (image == nullptr) return;
  Item item;
  item.image = image;
  item.dest = dest;
  item.source = source;
  items_.push_back(std::move(item));
}

void DrawList::AddText(std::u16string text, const gfx::Rect& rect, const gfx::Font* font,
                       gfx::Colour colour) {
  if (font == nullptr) return;
  Item item;
  item.text = std::move(text);
  item.dest = rect;
  item.font = font;
  item.colour = colour;
  items_.push_back(std::move(item));
}

void DrawList::Draw(gfx::Canvas& canvas) const {
  const bool antialias = canvas.Antialias();
  canvas.SetAntialias(true);
  const gfx::Rect clip = canvas.ClipBounds();
  for (const Item& item : items_) {
    if (!item.dest.Intersects(clip)) continue;  // nothing of it would show
    if (item.image != nullptr) {
      if (item.source.width != 0) {
        canvas.DrawImage(*item.image, item.dest, item.source);
      } else {
        canvas.DrawImage(*item.image, item.dest);
      }
    } else {
      // The Add methods refuse a null image or font, so an item without an image is a text whose
      // font can be dereferenced.
      canvas.DrawText(item.text, *item.font, item.colour, item.dest, gfx::TextFormat::Centred());
    }
  }
  canvas.SetAntialias(antialias);
}

}  // namespace tarvel
