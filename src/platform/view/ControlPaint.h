#pragma once

#include <optional>

#include "gfx/Canvas.h"
#include "gfx/Colour.h"
#include "gfx/Rect.h"
#include "win/Message.h"

// Drawing shared by the view library's controls (internal to src/platform/view).
namespace view::paint {

// A control's body: the rectangle filled, with corners rounded by a cornerWidth x cornerHeight
// ellipse when both are positive, and an optional one-pixel outline drawn inside the rectangle.
void Body(gfx::Canvas& canvas, const gfx::Rect& rect, gfx::Colour fill, int cornerWidth, int cornerHeight,
          std::optional<gfx::Colour> border = std::nullopt);

// The colour a disabled control shows instead: halfway to `towards`.
gfx::Colour Faded(gfx::Colour colour, gfx::Colour towards = gfx::Colour::FromGdi(0xFFFFFF));

// The rectangle of `size` centred in `box` (integer division).
gfx::Rect CentredIn(const gfx::Rect& box, gfx::Size size);

// A control's colours for one paint, as its parent answered the colour request (Msg::CtlColorStatic,
// CtlColorEdit, ...): the defaults are black text on an opaque white background in `font`.
struct ParentColours {
  win::ControlColours colours;
  // What to fill the background with: the answered solid brush; else, unless the parent made the
  // background transparent, the background colour; nothing for a hollow brush on a transparent mode.
  std::optional<gfx::Colour> fill;
  const gfx::Font& font;
};
ParentColours AskParentColours(win::WindowHandle control, win::MessageId request, const gfx::Font& font);

}  // namespace view::paint
