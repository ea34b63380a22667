// The connection-failure checklist: the connecting row with the broken-link picture in place of the
// animation, the red heading, three lines of plain text and the three links (USB debugging, Wi-Fi,
// help) that continue the list.

#include <algorithm>
#include <array>

#include "connect/ConnectLayout.h"
#include "connect/ConnectWindow.h"
#include "connect/ConnectWindowParts.h"
#include "controls/PlainColours.h"
#include "gfx/Bitmap.h"
#include "gfx/Canvas.h"
#include "gfx/Text.h"
#include "module/Module.h"
#include "module/Resources.h"

namespace tarvel {
namespace {

// Draws the connection-failure view and positions its link controls from one shared computation.
// LayoutChecklist stacks heading, lines and links downwards, each starting below the one before;
// PaintConnectFailed uses the picture and text rectangles, PlaceChecklistLinks the link
// rectangles. Both must pass the same client size, row, fonts and link order, or the links would
// no longer continue the painted list. Pictures go to the draw list, while texts go straight to
// the canvas.
const gfx::Colour kHeadingRed = gfx::Colour::FromRgb(255, 0, 0);

struct ChecklistTexts {
  std::u16string heading;
  std::array<std::u16string, 3> lines;
};

// Translated on the first call and kept for the life of the process, so measuring and painting
// work on the same strings.
const ChecklistTexts& Texts() {
  static const ChecklistTexts texts{
      Translate("Oops! Failed to connect your device to the program. Please try to fix it as follows:"),
      {Translate("1. Reconnect this Android device;"), Translate("2. Close and restart this application;"),
       Translate("3. Try another USB cable or USB port;")},
  };
  return texts;
}

struct ChecklistMetrics {
  int headingBelowPhone;
  int lineGap;
  int rightMargin;

  static const ChecklistMetrics& Get() {
    static const ChecklistMetrics metrics{Scaled(10), Scaled(6), Scaled(30)};
    return metrics;
  }
};

struct ChecklistLayout {
  gfx::Rect broken;
  gfx::Rect heading;
  std::array<gfx::Rect, 3> lines;
  std::array<gfx::Rect, 3> links;  // 5009, 5015, 5014, in list order
};

// Everything starts at the row's left and wraps before the right margin, so that no line leaves a
// narrow window; on a wide one each line and link keeps its one-line size.
ChecklistLayout LayoutChecklist(gfx::Size client, const ConnectingRow& row, gfx::Size broken,
                                const gfx::Font* headingFont, const gfx::Font* lineFont,
                                const std::array<const view::LinkControl*, 3>& links) {
  const ChecklistMetrics& m = ChecklistMetrics::Get();
  const ChecklistTexts& texts = Texts();
  const int left = row.phone.x;
  // Held at 1 or more, so that measuring gets a positive width even in a tiny window: with left
  // 100 and a margin of 30, a client width of 400 gives 270, but 120 would give -10 and becomes 1.
  const int width = std::max(1, client.width - left - m.rightMargin);
  const auto measure = [width](const std::u16string& text, const gfx::Font* font) {
    return font != nullptr ? gfx::MeasureText(text, *font, width).Ceil() : gfx::Size{};
  };

  ChecklistLayout layout;
  // Joined to the phone's right edge and centred on its height: a phone at y 50, 100 high, puts a
  // picture 40 high at y 80.
  layout.broken = gfx::Rect{row.phone.Right(), row.phone.y + (row.phone.height - broken.height) / 2,
                            broken.width, broken.height};
  layout.heading = gfx::Rect::FromOriginSize({left, row.phone.Bottom() + m.headingBelowPhone},
                                             measure(texts.heading, headingFont));
  // Running lower edge of the list, carried from the heading through the lines into the links. An
  // entry of zero size, such as a line without a font, still moves it down by one gap.
  int bottom = layout.heading.Bottom();
  for (std::size_t i = 0; i < texts.lines.size(); ++i) {
    layout.lines[i] =
        gfx::Rect::FromOriginSize({left, bottom + m.lineGap}, measure(texts.lines[i], lineFont));
    bottom = layout.lines[i].Bottom();
  }
  for (std::size_t i = 0; i < links.size(); ++i) {
    const gfx::Size size = links[i] != nullptr ? links[i]->GetIdealSize(width) : gfx::Size{};
    layout.links[i] = gfx::Rect::FromOriginSize({left, bottom + m.lineGap}, size);
    bottom = layout.links[i].Bottom();
  }
  return layout;
}

gfx::Size SizeOf(const gfx::Bitmap* bitmap) { return bitmap != nullptr ? bitmap->GetSize() : gfx::Size{}; }

}  // namespace

void ConnectWindow::PaintConnectFailed(gfx::Canvas& canvas) {
  Resources& r = *resources_;
  const Controls& c = *controls_;
  const ConnectingRow row = Row();
  const ChecklistLayout layout =
      LayoutChecklist(GetClientRect().GetSize(), row, SizeOf(r.broken), r.font18Bold, r.font16,
                      {&c.usbDebugLink, &c.wifiLink, &c.helpLink});
  r.drawList.AddImage(r.phone, row.phone);
  r.drawList.AddImage(r.broken, layout.broken);
  r.drawList.AddImage(r.computer, row.computer);

  const gfx::Rect clip = canvas.ClipBounds();
  const ChecklistTexts& texts = Texts();
  if (r.font18Bold != nullptr && layout.heading.Intersects(clip)) {
    canvas.DrawText(texts.heading, *r.font18Bold, kHeadingRed, layout.heading);
  }
  // The heading has its own font and is already drawn, so a missing line font drops just the three
  // lines.
  if (r.font16 == nullptr) return;
  for (std::size_t i = 0; i < texts.lines.size(); ++i) {
    if (layout.lines[i].Intersects(clip)) canvas.DrawText(texts.lines[i], *r.font16, kBlack, layout.lines[i]);
  }
}

// Moves the real controls to where the painted list leaves off. The rectangles depend on the
// client size, so this has to run again after the window is resized.
void ConnectWindow::PlaceChecklistLinks() {
  Resources& r = *resources_;
  Controls& c = *controls_;
  const std::array<view::LinkControl*, 3> links = {&c.usbDebugLink, &c.wifiLink, &c.helpLink};
  const ChecklistLayout layout = LayoutChecklist(GetClientRect().GetSize(), Row(), SizeOf(r.broken),
                                                 r.font18Bold, r.font16, {links[0], links[1], links[2]});
  for (std::size_t i = 0; i < links.size(); ++i) links[i]->MoveWindow(layout.links[i]);
}

}  // namespace tarvel
