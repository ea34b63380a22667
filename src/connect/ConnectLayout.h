#pragma once

#include "gfx/Rect.h"

namespace tarvel {

// Scaled lengths of the connection window that do not depend on its size. Computed once per process,
// on first use, from the module's DPI scale.
struct ConnectMetrics {
  int one;  // one scaled pixel
  int leftColumn;
  // Step header.
  int headerTop;
  int step1Left;
  int barInset;  // bar from barInset to client width - barInset
  int barHeight;
  int step3Overhang;
  int labelGap;
  // Connecting row and status bar.
  int rowTopAboveHeader;  // row top = this + icon height + labelGap
  int statusBarInset;
  int statusBarHeight;
  int statusBarBelowRow;
  int statusBarBelowScreenshot;
  int statusTextGap;
  int statusAreaRise;
  // Driver sections.
  int pictureTop;
  int installPictureLeft;
  int screenshotGap;
  int screenshotTop;
  // Shared buttons.
  int mainButtonRight;
  int mainButtonBottom;
  int mainButtonBottomUsbDebugging;
  int copyButtonGap;
  int faqLinkButtonGap;
  // USB-debugging guide.
  int guideLeft;
  int guideContentTop;
  int brandComboWidth;
  int brandComboHeight;
  // Home.
  int homePictureGap;
  int homeBlockExtra;
  int toolWidth;
  int toolHeight;
  int toolGap;
  int captionLeft;
  int captionTop;
  int captionWidth;

  static const ConnectMetrics& Get();
};

// Where the step header puts its parts.
struct StepHeaderLayout {
  gfx::Rect icons[3];
  gfx::Rect bar;   // the outline
  gfx::Rect fill;  // the lit part of the inside
  int labelTop = 0;
};
StepHeaderLayout LayoutStepHeader(const ConnectMetrics& m, gfx::Size client, gfx::Size icon, float percent);

// The connecting row: phone, animation (or the broken-link picture), computer, centred.
struct ConnectingRow {
  gfx::Rect phone;
  gfx::Rect animation;
  gfx::Rect computer;
};
ConnectingRow LayoutConnectingRow(const ConnectMetrics& m, gfx::Size client, int iconHeight, gfx::Size phone,
                                  gfx::Size animation, gfx::Size computer);

// The status bar's track, from its top.
gfx::Rect StatusBarAt(const ConnectMetrics& m, gfx::Size client, int top);
// The lit part of a status bar track.
gfx::Rect StatusBarFill(const gfx::Rect& track, float percent);

// Driver sections: the picture of the download sections, the picture and the warning screenshot of
// the installation sections.
gfx::Rect DownloadPicture(const ConnectMetrics& m, gfx::Size client, gfx::Size animation);
gfx::Rect InstallPicture(const ConnectMetrics& m, gfx::Size animation);
gfx::Rect WarningScreenshot(const ConnectMetrics& m, gfx::Size animation, gfx::Size screenshot);

// Home: the picture, both tool buttons and the caption box (its height is the caption's).
struct HomeLayout {
  gfx::Rect picture;
  gfx::Rect tools[2];
  gfx::Rect caption;
};
HomeLayout LayoutHome(const ConnectMetrics& m, gfx::Size client, gfx::Size picture, int captionHeight);

// The main button's rectangle for its own size: bottom-right corner inset from the client's.
gfx::Rect PlaceMainButton(const ConnectMetrics& m, gfx::Size client, gfx::Size button, bool usbDebugging);
// The copy button: the main button's top and bottom, its right edge a gap left of the main button.
gfx::Rect PlaceCopyButton(const ConnectMetrics& m, const gfx::Rect& mainButton, gfx::Size button);
// The USB-debugging guide's brand box sits on the guide's title column, just above its content; the FAQ
// link starts on the same column, centred on the main button's height.
gfx::Rect PlaceBrandCombo(const ConnectMetrics& m);
gfx::Rect PlaceFaqLink(const ConnectMetrics& m, const gfx::Rect& mainButton, gfx::Size link);

}  // namespace tarvel
