/*
 * Draws the host's top-level window and turns clicks on its bottom strip into tasks for the run
 * loop. The client area is split from top to bottom into title band, panel area and strip, worked
 * out afresh from the current client size and the scale on each call, so a resize leaves nothing
 * stale. Painting and hit testing share StripButtonRect, which keeps a button clickable exactly
 * where it is drawn. Setting the strip changes the panel area but does not move the panel, so the
 * owner has to lay it out again afterwards.
 */
#include "HostFrame.h"

#include "gfx/Canvas.h"
#include "win/RunLoop.h"

namespace tarvel::host {

namespace {

constexpr gfx::Colour kTitleBand = gfx::Colour::FromRgb(0x1E, 0x29, 0x3B);
constexpr gfx::Colour kTitleText = gfx::Colour::FromRgb(0xF1, 0xF5, 0xF9);
constexpr gfx::Colour kStripBackground = gfx::Colour::FromRgb(0xE2, 0xE8, 0xF0);
constexpr gfx::Colour kStripButton = gfx::Colour::FromRgb(0xFF, 0xFF, 0xFF);
constexpr gfx::Colour kStripBorder = gfx::Colour::FromRgb(0x94, 0xA3, 0xB8);
constexpr gfx::Colour kStripText = gfx::Colour::FromRgb(0x1E, 0x29, 0x3B);
// Both heights are for scale 1 and pass through Scaled, which drops fractions: at 1.5 they become
// 60 and 66.
constexpr int kTitleHeight = 40;
constexpr int kStripHeight = 44;

}  // namespace

HostFrame::HostFrame(float scale, std::u16string title) : scale_(scale), title_(std::move(title)) {}

win::WindowHandle HostFrame::Create(const gfx::Size& size) {
  SetOpaque(true);
  // ClipChildren keeps the frame's own painting off the module's panel, which is a child of this
  // window.
  return Window::Create(nullptr, gfx::Rect{0, 0, size.width, size.height}, title_,
                        win::Style::Popup | win::Style::ClipChildren | win::Style::Visible);
}

void HostFrame::SetStrip(std::vector<StripButton> buttons) {
  strip_ = std::move(buttons);
  Invalidate();
}

int HostFrame::TitleHeight() const { return Scaled(kTitleHeight); }
// An empty strip has no height, so the panel reaches the bottom edge.
int HostFrame::StripHeight() const { return strip_.empty() ? 0 : Scaled(kStripHeight); }

// At scale 1 a 1120 x 760 frame gives a panel 720 high from y 40, or 676 high once there is a
// strip.
gfx::Rect HostFrame::PanelRect() const {
  const gfx::Rect client = GetClientRect();
  return gfx::Rect{0, TitleHeight(), client.width, client.height - TitleHeight() - StripHeight()};
}

gfx::Rect HostFrame::StripButtonRect(std::size_t index) const {
  const gfx::Rect client = GetClientRect();
  const int gap = Scaled(8);
  const int count = static_cast<int>(strip_.size());
  // One gap goes before each button and one after the last. Seven buttons in 1120 pixels get (1120
  // - 8 * 8) / 7 = 150 each, so the second starts at x 166. The max avoids a division by zero when
  // there are no buttons.
  const int width = (client.width - gap * (count + 1)) / std::max(count, 1);
  const int top = client.height - StripHeight() + gap;
  return gfx::Rect{gap + static_cast<int>(index) * (width + gap), top, width, StripHeight() - 2 * gap};
}

bool HostFrame::ProcessMessage(const win::Message& m, win::Result& result) {
  switch (m.id) {
    case win::Msg::Paint: Paint(); return win::Handled(result, 0);
    // Answering 1 says the background is done; Paint fills the whole client area itself.
    case win::Msg::EraseBackground: return win::Handled(result, 1);
    case win::Msg::LButtonDown: OnLButtonDown(m.MousePoint()); return win::Handled(result, 0);
  }
  return false;
}

void HostFrame::Paint() {
  win::PaintScope paint(Handle());
  gfx::Canvas& canvas = paint.Canvas();
  const gfx::Rect client = paint.ClientRect();
  canvas.FillRect(client, gfx::Colour::FromGdi(0xFFFFFF));
  canvas.FillRect(gfx::Rect{0, 0, client.width, TitleHeight()}, kTitleBand);
  const gfx::Font titleFont(Scaled(15), gfx::FontWeight::Bold);
  canvas.DrawText(title_, titleFont, kTitleText,
                  gfx::Rect{Scaled(16), 0, client.width - Scaled(32), TitleHeight()},
                  gfx::TextFormat::SingleLine());
  // The window buttons of a desktop frame, drawn as the host's own decoration.
  for (int i = 0; i < 3; ++i) {
    const int d = Scaled(12);
    // Placed from the right edge inwards: at scale 1 and width 1120 the dots start at x 1096, 1074
    // and 1052, centred in the band at y 14.
    const gfx::Rect dot{client.width - Scaled(24) - i * Scaled(22), (TitleHeight() - d) / 2, d, d};
    canvas.FillEllipse(dot, gfx::Colour::FromRgb(0x64, 0x74, 0x8B));
  }
  if (strip_.empty()) return;
  canvas.FillRect(gfx::Rect{0, client.height - StripHeight(), client.width, StripHeight()}, kStripBackground);
  const gfx::Font font(Scaled(13), gfx::FontWeight::Normal);
  for (std::size_t i = 0; i < strip_.size(); ++i) {
    const gfx::Rect r = StripButtonRect(i);
    canvas.FillRoundRect(r, Scaled(6), kStripButton);
    canvas.DrawRoundRect(r, Scaled(6), gfx::Pen{kStripBorder, 1});
    canvas.DrawText(strip_[i].label, font, kStripText, r, gfx::TextFormat::SingleLine(gfx::HAlign::Center));
  }
}

// A press in a gap or outside the strip runs nothing, though ProcessMessage still reports it as
// handled.
void HostFrame::OnLButtonDown(gfx::Point p) {
  for (std::size_t i = 0; i < strip_.size(); ++i) {
    if (StripButtonRect(i).Contains(p)) {
      // The action may run a modal loop (the Wi-Fi dialog): run it after this message.
      win::RunLoop::Get().PostTask(strip_[i].action);
      return;
    }
  }
}

}  // namespace tarvel::host
