// Painting of the connection window: the frame, the step header, the status bar and the draw list;
// the sections add their content through PaintSectionContent.

#include <algorithm>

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

const gfx::Colour kFrameLine = gfx::Colour::FromGdi(0xABABAB);
const gfx::Colour kBarBorder = gfx::Colour::FromGdi(0xDDDDDD);
const gfx::Colour kTrack = gfx::Colour::FromGdi(0xDDDDDD);

gfx::Size SizeOf(const gfx::Bitmap* bitmap) { return bitmap != nullptr ? bitmap->GetSize() : gfx::Size{}; }

}  // namespace

// The window's backing surface is the paint's buffer (its invalid part reaches the screen in one
// piece, clipped to what is invalid), so the frame is drawn straight into it.
void ConnectWindow::OnPaint() {
  win::PaintScope scope(Handle());
  if (GetClientRect().IsEmpty()) return;
  PaintFrame(scope.Canvas());
}

void ConnectWindow::PaintFrame(gfx::Canvas& canvas) {
  const ConnectMetrics& m = ConnectMetrics::Get();
  const gfx::Size client = GetClientRect().GetSize();
  Resources& r = *resources_;

  canvas.FillRect(gfx::Rect::FromSize(client), kWhite);
  canvas.FillRect(gfx::Rect{0, 0, client.width, 1}, kFrameLine);
  r.drawList.Clear();

  switch (section_) {
    case Home: PaintHome(canvas); break;
    case DeviceManager: {
      // A pen one scaled pixel wide (one pixel below scale 1): the top edge again, and the left column's
      // right edge.
      const gfx::Pen line{kFrameLine, static_cast<double>(m.one)};
      canvas.DrawLine(gfx::Point{0, 0}, gfx::Point{client.width, 0}, line);
      canvas.DrawLine(gfx::Point{m.leftColumn, 0}, gfx::Point{m.leftColumn, client.height - m.one}, line);
      break;
    }
    default:
      PaintStepHeader(canvas);
      PaintSectionContent(canvas);
      break;
  }
  r.drawList.Draw(canvas);
}

gfx::Size ConnectWindow::StepIconSize() const {
  const Resources& r = *resources_;
  return SizeOf(r.stepLit != nullptr ? r.stepLit : r.stepDark);
}

void ConnectWindow::PaintStepHeader(gfx::Canvas& canvas) {
  const ConnectMetrics& m = ConnectMetrics::Get();
  const gfx::Size client = GetClientRect().GetSize();
  Resources& r = *resources_;
  const StepHeaderLayout header = LayoutStepHeader(m, client, StepIconSize(), headerPercent_);

  canvas.DrawRectangle(header.bar, gfx::Pen{kBarBorder, 1}, kWhite);
  if (!header.fill.IsEmpty()) canvas.FillRect(header.fill, r.titleBackground);
  const gfx::Rect clip = canvas.ClipBounds();
  for (int step = 0; step < 3; ++step) {
    r.drawList.AddImage(steps_[step] != 0 ? r.stepLit : r.stepDark, header.icons[step]);
    if (r.font17Bold == nullptr) continue;
    const StepLabel& label = r.stepLabels[step];
    const gfx::Rect icon = header.icons[step];
    const gfx::Rect box{icon.x + (icon.width - label.size.width) / 2, header.labelTop, label.size.width,
                        label.size.height};
    if (!box.Intersects(clip)) continue;
    canvas.DrawText(label.text, *r.font17Bold, kBlack, box, gfx::TextFormat::SingleLine(gfx::HAlign::Center));
  }
}

gfx::Rect ConnectWindow::HeaderBarArea() const {
  const ConnectMetrics& m = ConnectMetrics::Get();
  return LayoutStepHeader(m, GetClientRect().GetSize(), StepIconSize(), headerPercent_).bar;
}

gfx::Rect ConnectWindow::HeaderStepsArea() const {
  const StepHeaderLayout header =
      LayoutStepHeader(ConnectMetrics::Get(), GetClientRect().GetSize(), StepIconSize(), headerPercent_);
  gfx::Rect area = header.bar;
  for (const gfx::Rect& icon : header.icons) area = area.Union(icon);
  return area;
}

// Without the animation its place is as wide as the text over it, so that the text stays between
// the phone and the computer.
ConnectingRow ConnectWindow::Row() const {
  const Resources& r = *resources_;
  const gfx::Size animation =
      r.connecting.bitmap != nullptr ? SizeOf(r.connecting.bitmap) : gfx::Size{r.connectingTextSize.width, 0};
  return LayoutConnectingRow(ConnectMetrics::Get(), GetClientRect().GetSize(), StepIconSize().height,
                             SizeOf(r.phone), animation, SizeOf(r.computer));
}

// The status bar of the current section, or an empty rectangle where the section shows none.
gfx::Rect ConnectWindow::StatusBarRect() const {
  const ConnectMetrics& m = ConnectMetrics::Get();
  const gfx::Size client = GetClientRect().GetSize();
  switch (section_) {
    case Connecting:
    case MtpNotice:
    case DriverDownloading:
    case DriverDownloadStopped:
    case DriverDownloadFailed: return StatusBarAt(m, client, Row().phone.Bottom() + m.statusBarBelowRow);
    case DriverInstalling:
    case DriverInstallFailed:
      return StatusBarAt(m, client, WarningScreenshotRect().Bottom() + m.statusBarBelowScreenshot);
    default: return gfx::Rect{};
  }
}

gfx::Rect ConnectWindow::StatusArea() const {
  const gfx::Rect bar = StatusBarRect();
  if (bar.IsEmpty()) return gfx::Rect{};
  const int rise = ConnectMetrics::Get().statusAreaRise;
  return gfx::Rect{bar.x, bar.y - rise, bar.width, bar.height + rise};
}

gfx::Rect ConnectWindow::AnimationRect() const {
  const ConnectMetrics& m = ConnectMetrics::Get();
  const Resources& r = *resources_;
  switch (section_) {
    case Connecting:
    case MtpNotice: return Row().animation;
    case DriverDownloading:
    case DriverDownloadStopped:
      return DownloadPicture(m, GetClientRect().GetSize(), SizeOf(r.downloading.bitmap));
    case DriverInstalling: return InstallPicture(m, SizeOf(r.downloading.bitmap));
    default: return gfx::Rect{};
  }
}

bool ConnectWindow::ShowsSizeText() const {
  return section_ >= DriverDownloading && section_ <= DriverInstalling;
}

int ConnectWindow::SizeTextWidth() const {
  Resources& r = *resources_;
  if (r.font16 == nullptr || sizeText_.empty()) return 0;
  if (r.measuredSizeText != sizeText_) {
    r.measuredSizeText = sizeText_;
    r.sizeTextWidth = gfx::MeasureText(sizeText_, *r.font16).Ceil().width;
  }
  return r.sizeTextWidth;
}

// The status text starts at the bar's left; the size text ends at its right, and the status text stops
// short of it.
ConnectWindow::StatusLine ConnectWindow::LayoutStatusLine(const gfx::Rect& bar, int sizeTextWidth) const {
  const ConnectMetrics& m = ConnectMetrics::Get();
  const Resources& r = *resources_;
  const gfx::Rect line{bar.x, bar.y - m.statusTextGap - r.statusLineHeight, bar.width, r.statusLineHeight};
  StatusLine layout{line, gfx::Rect{}};
  if (sizeTextWidth <= 0) return layout;
  const int width = std::min(line.width, sizeTextWidth);
  layout.sizeText = gfx::Rect{line.Right() - width, line.y, width, line.height};
  layout.statusText.width = std::max(0, layout.sizeText.x - m.statusTextGap - line.x);
  return layout;
}

void ConnectWindow::PaintStatusBar(gfx::Canvas& canvas, const gfx::Rect& bar, bool withSizeText) {
  Resources& r = *resources_;
  const gfx::Rect clip = canvas.ClipBounds();
  if (bar.Intersects(clip)) {
    canvas.FillRect(bar, kTrack);
    const gfx::Rect fill = StatusBarFill(bar, statusPercent_);
    if (!fill.IsEmpty()) canvas.FillRect(fill, r.titleBackground);
  }
  if (r.font16 == nullptr) return;
  const StatusLine line = LayoutStatusLine(bar, withSizeText ? SizeTextWidth() : 0);
  if (line.statusText.Intersects(clip)) {
    canvas.DrawText(statusText_, *r.font16, kBlack, line.statusText,
                    gfx::TextFormat::SingleLine(gfx::HAlign::Left).WithEllipsis());
  }
  if (line.sizeText.Intersects(clip)) {
    canvas.DrawText(sizeText_, *r.font16, kBlack, line.sizeText,
                    gfx::TextFormat::SingleLine(gfx::HAlign::Right));
  }
}

// What the frame draws of each section: its animation or picture and its status bar. The section
// views add their texts, guides and pictures on top.
void ConnectWindow::PaintSectionContent(gfx::Canvas& canvas) {
  Resources& r = *resources_;
  switch (section_) {
    case Connecting:
    case MtpNotice: {
      const ConnectingRow row = Row();
      r.drawList.AddImage(r.phone, row.phone);
      r.drawList.AddImage(r.connecting.bitmap, row.animation);
      r.drawList.AddImage(r.computer, row.computer);
      PaintStatusBar(canvas, StatusBarRect(), false);
      PaintConnectingTexts(canvas);
      break;
    }
    case UsbDebugging: PaintUsbDebugging(canvas); break;
    case Authorize: PaintAuthorize(canvas); break;
    case DriverDownloading:
    case DriverDownloadStopped:
    case DriverDownloadFailed: PaintDownloadSection(canvas); break;
    case DriverInstalling:
    case DriverInstallFailed: PaintInstallSection(canvas); break;
    case ConnectFailed: PaintConnectFailed(canvas); break;
    default: break;  // Connected paints nothing; the other sections draw their own views
  }
}

}  // namespace tarvel
