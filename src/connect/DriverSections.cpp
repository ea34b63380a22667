// The driver sections: the download views (downloading, stopped, failed), the installation views
// (installing, failed) with the screenshot of the system's driver warning and its hint, the
// driver-failure notice (link 5013) and the Copy button.

#include <algorithm>

#include "connect/ConnectLayout.h"
#include "connect/ConnectWindow.h"
#include "connect/ConnectWindowParts.h"
#include "connect/DriverSections.h"
#include "controls/PlainColours.h"
#include "gfx/Bitmap.h"
#include "gfx/Canvas.h"
#include "gfx/Text.h"
#include "module/Module.h"
#include "module/Resources.h"
#include "win/Clipboard.h"

namespace tarvel {
namespace {

gfx::Size SizeOf(const gfx::Bitmap* bitmap) { return bitmap != nullptr ? bitmap->GetSize() : gfx::Size{}; }

const std::u16string& HintText() {
  static const std::u16string hint = Translate(
      "If a window like below is poped up during the driver's installation process, please select "
      "\"Install this driver software anyway\"");
  return hint;
}

}  // namespace

const DriverMetrics& DriverMetrics::Get() {
  static const DriverMetrics metrics{
      .hintBand = Scaled(50),
      .noticeLeft = Scaled(100),
      .noticeBelowBar = Scaled(16),
      .noticeCopyGap = Scaled(20),
      .rightMargin = Scaled(30),
      .hintBelowLabels = Scaled(8),
  };
  return metrics;
}

gfx::Rect HintBox(const DriverMetrics& m, gfx::Size client, const gfx::Rect& screenshot,
                  const gfx::Font* font, std::u16string_view hint) {
  const int width = std::max(0, std::min(screenshot.width, client.width - m.rightMargin - screenshot.x));
  const int height = font != nullptr ? gfx::MeasureText(hint, *font, width).Ceil().height : 0;
  const int band = std::max(m.hintBand, height);
  return gfx::Rect{screenshot.x, screenshot.y - band, width, band};
}

gfx::Rect DriverFailureNoticeBox(const DriverMetrics& m, const gfx::Rect& statusBar,
                                 const gfx::Rect& copyButton, int height) {
  const int right = std::max(m.noticeLeft, copyButton.x - m.noticeCopyGap);
  return gfx::Rect::FromLTRB(m.noticeLeft, statusBar.Bottom() + m.noticeBelowBar, right,
                             statusBar.Bottom() + m.noticeBelowBar + height);
}

gfx::Rect ConnectWindow::WarningScreenshotRect() const {
  const DriverMetrics& d = DriverMetrics::Get();
  Resources& r = *resources_;
  const gfx::Size client = GetClientRect().GetSize();
  gfx::Rect shot =
      WarningScreenshot(ConnectMetrics::Get(), SizeOf(r.downloading.bitmap), SizeOf(r.driverWarning));
  shot.width = std::max(0, std::min(shot.width, client.width - d.rightMargin - shot.x));
  // A hint of more lines than the band above the screenshot holds grows up, but not into the step
  // labels: what it needs beyond that pushes the screenshot down.
  if (r.font17Bold != nullptr && shot.width > 0) {
    if (r.hintMeasuredWidth != shot.width) {
      r.hintMeasuredWidth = shot.width;
      r.hintHeight = gfx::MeasureText(HintText(), *r.font17Bold, shot.width).Ceil().height;
    }
    int labelsBottom = LayoutStepHeader(ConnectMetrics::Get(), client, StepIconSize(), 0).labelTop;
    int labelHeight = 0;
    for (const StepLabel& label : r.stepLabels) labelHeight = std::max(labelHeight, label.size.height);
    labelsBottom += labelHeight + d.hintBelowLabels;
    const int top = shot.y - std::max(d.hintBand, r.hintHeight);
    shot.y += std::max(0, labelsBottom - top);
  }
  return shot;
}

// The picture sits where the animation would be, whichever of the two is shown.
void ConnectWindow::PaintDownloadSection(gfx::Canvas& canvas) {
  Resources& r = *resources_;
  const gfx::Bitmap* picture = section_ == DriverDownloadFailed ? r.downloadFailed : r.downloading.bitmap;
  const gfx::Point at =
      DownloadPicture(ConnectMetrics::Get(), GetClientRect().GetSize(), SizeOf(r.downloading.bitmap))
          .Origin();
  r.drawList.AddImage(picture, gfx::Rect::FromOriginSize(at, SizeOf(picture)));
  PaintStatusBar(canvas, StatusBarRect(), true);
}

void ConnectWindow::PaintInstallSection(gfx::Canvas& canvas) {
  const ConnectMetrics& m = ConnectMetrics::Get();
  Resources& r = *resources_;
  const gfx::Size animation = SizeOf(r.downloading.bitmap);
  const gfx::Bitmap* picture = section_ == DriverInstalling ? r.downloading.bitmap : r.downloadFailed;
  r.drawList.AddImage(picture,
                      gfx::Rect::FromOriginSize(InstallPicture(m, animation).Origin(), SizeOf(picture)));
  const gfx::Rect screenshot = WarningScreenshotRect();
  // Drawn at its pixel size; a narrow window cuts it on the right.
  r.drawList.AddImage(r.driverWarning, screenshot, gfx::Rect::FromSize(screenshot.GetSize()));
  if (r.font17Bold != nullptr) {
    const gfx::Rect hint =
        HintBox(DriverMetrics::Get(), GetClientRect().GetSize(), screenshot, r.font17Bold, HintText());
    if (hint.Intersects(canvas.ClipBounds())) canvas.DrawText(HintText(), *r.font17Bold, kBlack, hint);
  }
  PaintStatusBar(canvas, StatusBarRect(), true);
}

// The notice runs from the left margin to the Copy button, as high as its text wrapped to that width.
void ConnectWindow::PlaceDriverFailureLink() {
  Controls& c = *controls_;
  const DriverMetrics& m = DriverMetrics::Get();
  const gfx::Rect copy = win::GetWindowRelativeRect(c.copyButton.Handle());
  const gfx::Rect width = DriverFailureNoticeBox(m, StatusBarRect(), copy, 0);
  c.driverFailureLink.MoveWindow(
      DriverFailureNoticeBox(m, StatusBarRect(), copy, c.driverFailureLink.GetIdealHeight(width.width)));
}

// Copies the phone's details for the support mail; the button then rests for five seconds, so that
// one press copies once.
win::Result ConnectWindow::OnCopy() {
  if (!win::OpenClipboard(Handle())) return static_cast<win::Result>(win::GetLastError());
  const bool copied = win::EmptyClipboard() && win::SetClipboardText(copyText_);
  const std::uint32_t error = copied ? 0 : win::GetLastError();
  win::CloseClipboard();
  if (!copied) return static_cast<win::Result>(error);
  controls_->copyButton.EnableWindow(false);
  SetTimer(kCopyButtonTimer, kCopyButtonBlockMs);
  return 0;
}

}  // namespace tarvel
