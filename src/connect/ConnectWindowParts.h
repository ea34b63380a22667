#pragma once

// The connection window's resources and child controls, shared by its source files.

#include <memory>
#include <string>
#include <vector>

#include "connect/DrawList.h"
#include "connect/MtpNoticeDialog.h"
#include "gfx/Colour.h"
#include "gfx/Surface.h"
#include "permission/PermissionDialog.h"
#include "view/ComboBox.h"
#include "view/ImgButton.h"
#include "view/LinkControl.h"
#include "view/SwitchButton.h"
#include "view/SwitchImageButton.h"

namespace gfx {
class Bitmap;
class Font;
}  // namespace gfx

namespace tarvel {

class ToolButton;

// One animated image with its frame delays, read once at creation, and its frame index.
struct Animation {
  gfx::Bitmap* bitmap = nullptr;
  std::vector<int> delays;
  int frame = 0;
};

// A step label of the header, translated and measured once.
struct StepLabel {
  std::u16string text;
  gfx::Size size;
};

struct ConnectWindow::Resources {
  // GDI fonts.
  const gfx::Font* font14 = nullptr;
  const gfx::Font* font15 = nullptr;
  const gfx::Font* font16 = nullptr;
  const gfx::Font* font16Bold = nullptr;
  const gfx::Font* font17Bold = nullptr;
  const gfx::Font* font18Bold = nullptr;
  // GDI+ fonts.
  const gfx::Font* plus15Bold = nullptr;
  const gfx::Font* plus16Bold = nullptr;

  gfx::Colour titleBackground;
  gfx::Colour buttonNormal;
  gfx::Colour buttonPressed;
  gfx::Colour toolboxClick;

  // Shared images of the host's table.
  gfx::Bitmap* home = nullptr;
  gfx::Bitmap* stepLit = nullptr;
  gfx::Bitmap* stepDark = nullptr;
  gfx::Bitmap* phone = nullptr;
  gfx::Bitmap* computer = nullptr;
  gfx::Bitmap* broken = nullptr;
  gfx::Bitmap* downloadFailed = nullptr;
  gfx::Bitmap* driverWarning = nullptr;
  gfx::Bitmap* detailNormal = nullptr;
  gfx::Bitmap* detailPressed = nullptr;
  gfx::Bitmap* debugSucceeded = nullptr;  // Authorize's two prompts
  gfx::Bitmap* allowAccess = nullptr;
  Animation connecting;
  Animation downloading;

  std::u16string productAlias;
  // Texts of the connecting, USB-debugging and authorisation views, translated once.
  std::u16string connectingText;
  std::u16string tipLabel;
  std::u16string appTip;  // formatted with the product alias
  std::u16string guideTitle;
  std::u16string authorizeText;
  StepLabel stepLabels[3];
  int statusLineHeight = 0;      // one line of the status text
  gfx::Size connectingTextSize;  // "Connecting your device" in font16
  // The installation hint's height, wrapped at the width it was last measured at.
  int hintMeasuredWidth = -1;
  int hintHeight = 0;
  // The size text as last measured, and its width: a download reports many times a second, and its
  // layout and paint both need the width.
  std::u16string measuredSizeText;
  int sizeTextWidth = 0;

  DrawList drawList;
};

struct ConnectWindow::Controls {
  view::SwitchButton mainButton;
  view::SwitchButton copyButton;
  view::ImgButton backButton;
  view::ImgButton advanceButton;
  view::SwitchImageButton detailButton;
  view::LinkControl usbDebugLink;       // 5009, checklist line 4
  view::LinkControl faqLink;            // 5012
  view::LinkControl driverFailureLink;  // 5013
  view::LinkControl helpLink;           // 5014, checklist line 6
  view::LinkControl wifiLink;           // 5015, checklist line 5
  view::ComboBox brandCombo;            // 5016
  std::unique_ptr<ToolButton> backupTool;
  std::unique_ptr<ToolButton> restoreTool;
  MtpNoticeDialog notice;       // created hidden with the window, shown by MtpNotice
  PermissionDialog permission;  // owned popup, created hidden
};

}  // namespace tarvel
