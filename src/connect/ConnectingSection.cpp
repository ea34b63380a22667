// Connecting and MtpNotice: the text over the connecting animation and the app tip under the status
// bar. The frame draws the connecting row and the status bar itself.

#include "connect/AppTip.h"
#include "connect/ConnectLayout.h"
#include "connect/ConnectWindow.h"
#include "connect/ConnectWindowParts.h"
#include "controls/PlainColours.h"
#include "gfx/Canvas.h"
#include "gfx/Text.h"
#include "module/Module.h"
#include "module/Resources.h"

namespace tarvel {
namespace {

const gfx::Colour kTipRed = gfx::Colour::FromRgb(255, 0, 0);
constexpr int kTipGap = 4;  // between "Tip:" and the tip, not scaled

}  // namespace

std::u16string FormatAppTip(std::u16string_view format, std::u16string_view alias) {
  std::u16string tip(format);
  if (const std::size_t at = tip.find(u"%s"); at != std::u16string::npos) tip.replace(at, 2, alias);
  CutText(tip, kAppTipCapacity - 1);
  return tip;
}

const std::u16string& AppTipFormat() {
  static const std::u16string format =
      Translate("%s App will be installed to guarantee the successful connection and management on Android.");
  return format;
}

const std::u16string& ConnectWindow::AppTip() const { return resources_->appTip; }

void ConnectWindow::PaintConnectingTexts(gfx::Canvas& canvas) {
  Resources& r = *resources_;
  if (r.font16 == nullptr) return;
  const gfx::Rect animation = Row().animation;
  const gfx::Size connecting = r.connectingTextSize;
  // Queued after the row's pictures: a text wider than the animation stays on top of its neighbours.
  r.drawList.AddText(r.connectingText,
                     gfx::Rect{animation.x + (animation.width - connecting.width) / 2,
                               animation.y - connecting.height, connecting.width, connecting.height},
                     r.font16, gfx::Colour::FromArgb(0xFF000000));

  const gfx::Size client = GetClientRect().GetSize();
  const int top = StatusBarRect().Bottom() + Scaled(30);
  const int left = Scaled(100);
  const gfx::Size label = gfx::MeasureText(r.tipLabel, *r.font16).Ceil();
  canvas.DrawText(r.tipLabel, *r.font16, kTipRed, gfx::Rect{left, top, label.width, label.height},
                  gfx::TextFormat::SingleLine());
  const int tipLeft = left + label.width + kTipGap;
  const int tipWidth = client.width - Scaled(100) - tipLeft;
  if (tipWidth <= 0) return;
  const int tipHeight = gfx::MeasureText(r.appTip, *r.font16, tipWidth).Ceil().height;
  canvas.DrawText(r.appTip, *r.font16, kBlack, gfx::Rect{tipLeft, top, tipWidth, tipHeight});
}

}  // namespace tarvel
