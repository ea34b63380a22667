// Authorize: the two prompts the phone shows, and the text that explains them. The main button
// ("Show Again") is the frame's.

#include <algorithm>

#include "connect/ConnectLayout.h"
#include "connect/ConnectWindow.h"
#include "connect/ConnectWindowParts.h"
#include "connect/UsbDebugLayout.h"
#include "gfx/Bitmap.h"
#include "gfx/Canvas.h"
#include "gfx/Text.h"
#include "module/Module.h"

namespace tarvel {
namespace {

const gfx::Colour kAuthorizeText = gfx::Colour::FromGdi(0x848484);

// A missing bitmap measures 0 x 0, which LayoutAuthorize takes as a picture without a place.
gfx::Size SizeOf(const gfx::Bitmap* bitmap) { return bitmap != nullptr ? bitmap->GetSize() : gfx::Size{}; }

}  // namespace

// Centres the two prompts side by side below the text. If the button would overlap one of them,
// the pair first moves left, and what still overlaps is cut at the bottom.
AuthorizeLayout LayoutAuthorize(gfx::Size client, int iconHeight, gfx::Size first, gfx::Size second,
                                const gfx::Rect& button, int textHeight) {
  // Laid out by what is drawn: a prompt that failed to load takes no place and no gap.
  const int gap = first.width > 0 && second.width > 0 ? Scaled(40) : 0;
  // In a client 1000 wide, pictures of 200 and 260 with a gap of 40 start at (1000 - 500) / 2 =
  // 250.
  const int left = (client.width - (first.width + gap + second.width)) / 2;
  // A text of more lines than the room above the prompts holds moves them down by the rest.
  const int textBand = Scaled(80);
  const int textTop = iconHeight + Scaled(84) + Scaled(8);
  const int partTop = iconHeight + Scaled(160) + Scaled(8);
  // Unscaled, the text starts 76 above the prompts' usual place, so a text 100 high moves them
  // down by 24.
  const int top = std::max(partTop, textTop + textHeight);
  AuthorizeLayout layout;
  layout.pictures[0] = gfx::Rect{left, top, first.width, first.height};
  layout.pictures[1] = gfx::Rect{left + first.width + gap, top, second.width, second.height};
  layout.text =
      gfx::Rect::FromLTRB(Scaled(160), iconHeight + Scaled(84) + Scaled(8), client.width - Scaled(160),
                          iconHeight + Scaled(84) + Scaled(8) + std::max(textBand, textHeight));
  layout.sources[0] = gfx::Rect::FromSize(first);
  layout.sources[1] = gfx::Rect::FromSize(second);
  const auto under = [&] {
    return layout.pictures[0].Intersects(button) || layout.pictures[1].Intersects(button);
  };
  // An empty rectangle means there is no button to keep clear of.
  if (button.IsEmpty() || !under()) return layout;
  const int clearance = Scaled(20);
  const int pairRight = std::max(layout.pictures[0].Right(), layout.pictures[1].Right());
  // Brings the pair's right edge to the clearance left of the button, but keeps the same clearance
  // at the window's left edge. With left 250, right edge 750, button at 700 and clearance 20, the
  // shift is 750 - 680 = 70, and could be 230 at most.
  const int shift = std::clamp(pairRight - (button.x - clearance), 0, std::max(0, left - clearance));
  for (gfx::Rect& picture : layout.pictures) picture.x -= shift;
  for (int i = 0; i < 2; ++i) {
    if (!layout.pictures[i].Intersects(button)) continue;
    const int height = std::max(0, button.y - clearance - layout.pictures[i].y);
    layout.pictures[i].height = std::min(layout.pictures[i].height, height);
    // The source is cut to the same height, so the picture loses its lower part and is not
    // squeezed.
    layout.sources[i].height = layout.pictures[i].height;
  }
  return layout;
}

int ConnectWindow::AuthorizeTextHeight() const {
  const Resources& r = *resources_;
  if (r.font18Bold == nullptr) return 0;
  // Only the text's width is needed here, and that depends on neither the pictures, the button nor
  // the text height, so they are left out.
  const gfx::Rect text = LayoutAuthorize(GetClientRect().GetSize(), StepIconSize().height, {}, {}).text;
  return gfx::MeasureText(r.authorizeText, *r.font18Bold, text.width).Ceil().height;
}

// The layout is worked out anew at each paint from the button's present place. The pictures go to
// the draw list, the text directly to the canvas.
void ConnectWindow::PaintAuthorize(gfx::Canvas& canvas) {
  Resources& r = *resources_;
  const AuthorizeLayout layout = LayoutAuthorize(
      GetClientRect().GetSize(), StepIconSize().height, SizeOf(r.debugSucceeded), SizeOf(r.allowAccess),
      win::GetWindowRelativeRect(controls_->mainButton.Handle()), AuthorizeTextHeight());
  r.drawList.AddImage(r.debugSucceeded, layout.pictures[0], layout.sources[0]);
  r.drawList.AddImage(r.allowAccess, layout.pictures[1], layout.sources[1]);
  if (r.font18Bold != nullptr) canvas.DrawText(r.authorizeText, *r.font18Bold, kAuthorizeText, layout.text);
}

}  // namespace tarvel
