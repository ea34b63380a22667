// The section state machine: one handler per section, run with show = true on entering and
// show = false on leaving.

#include "connect/ConnectLayout.h"
#include "connect/ConnectWindow.h"
#include "connect/ConnectWindowParts.h"
#include "controls/ToolButton.h"
#include "module/Commands.h"
#include "module/Module.h"
#include "module/Resources.h"

namespace tarvel {

const ConnectWindow::SectionHandler ConnectWindow::kSectionHandlers[kSectionCount] = {
    &ConnectWindow::HomeHandler,                  // 0 Home
    &ConnectWindow::ConnectingHandler,            // 1 Connecting
    &ConnectWindow::UsbDebuggingHandler,          // 2 UsbDebugging
    &ConnectWindow::MtpNoticeHandler,             // 3 MtpNotice
    &ConnectWindow::AuthorizeHandler,             // 4 Authorize
    &ConnectWindow::DriverDownloadHandler,        // 5 DriverDownloading
    &ConnectWindow::DriverDownloadHandler,        // 6 DriverDownloadStopped
    &ConnectWindow::DriverDownloadFailedHandler,  // 7 DriverDownloadFailed
    &ConnectWindow::DriverInstallFailedHandler,   // 8 DriverInstallFailed
    &ConnectWindow::DriverInstallingHandler,      // 9 DriverInstalling
    &ConnectWindow::ConnectFailedHandler,         // 10 ConnectFailed
    &ConnectWindow::ConnectedHandler,             // 11 Connected
    nullptr,                                      // 12 unused
    &ConnectWindow::DeviceManagerHandler,         // 13 DeviceManager
};

namespace {

bool IsSection(std::int32_t value) { return value >= 0 && value < kSectionCount && value != 12; }

}  // namespace

void ConnectWindow::SetSection(ConnectSection section) {
  if (section == section_ || !IsSection(section)) return;
  RunHandler(section_, false);
  section_ = section;
  RunHandler(section_, true);
}

void ConnectWindow::RunHandler(ConnectSection section, bool show) {
  if (!IsSection(section)) return;
  const SectionHandler handler = kSectionHandlers[static_cast<std::size_t>(section)];
  (this->*handler)(show);
}

// --- Shared steps ---

// The host fills the left column only while Home is shown; the tool buttons belong to Home.
void ConnectWindow::ShowHome(bool show) {
  SendShowSection(show);
  ShowToolButtons(show);
}

void ConnectWindow::Animate(AnimationStep animation) {
  switch (animation) {
    case AnimationStep::Keep: return;
    case AnimationStep::Start: SetTimer(kAnimationTimer, kFirstAnimationDelayMs); return;
    case AnimationStep::Stop: KillTimer(kAnimationTimer); return;
  }
}

// Every section but the USB-debugging guide hides the guide's extras on entering.
void ConnectWindow::EnterSection(AnimationStep animation) {
  ShowGuideExtras(false);
  Animate(animation);
  Invalidate();
}

void ConnectWindow::EnterSectionAndLayOut(AnimationStep animation, const char* mainButtonText) {
  ShowGuideExtras(false);
  Animate(animation);
  if (mainButtonText != nullptr) EnableMainButton(mainButtonText);
  LayoutControls();
  Invalidate();
}

void ConnectWindow::ShowToolButtons(bool show) {
  for (ToolButton* tool : {controls_->backupTool.get(), controls_->restoreTool.get()}) {
    if (tool != nullptr) tool->ShowWindow(show);
  }
}

void ConnectWindow::EnableMainButton(const char* text) {
  view::SwitchButton& button = controls_->mainButton;
  button.EnableWindow(true);
  button.SetText(Translate(text));
}

void ConnectWindow::ShowLink(int id, bool show) { win::ShowWindow(GetDlgItem(id), show); }

// --- Handlers ---

// Home is the page without a phone (the last phone removed, or a new window): what was open for the
// phone goes, the request in flight with it.
void ConnectWindow::HomeHandler(bool show) {
  ShowHome(show);
  if (!show) return;
  controls_->permission.Close();
  controls_->notice.dialog.Close();
  controls_->permission.SetRequestingType(kNoPermissionType);
  EnterSection(AnimationStep::Keep);
}

void ConnectWindow::ConnectingHandler(bool show) {
  ShowHome(false);
  if (!show) return;
  controls_->notice.dialog.Close();
  EnterSection(AnimationStep::Start);
}

// The one section that shows the guide: its switches are placed and shown by the layout.
void ConnectWindow::UsbDebuggingHandler(bool show) {
  Controls& c = *controls_;
  ShowHome(false);
  c.mainButton.ShowWindow(show);
  c.faqLink.ShowWindow(show);
  c.brandCombo.ShowWindow(show);
  c.backButton.ShowWindow(false);
  c.advanceButton.ShowWindow(false);
  if (!show) {
    ShowGuideExtras(false);
    return;
  }
  RequestSolution();
  KillTimer(kAnimationTimer);
  EnableMainButton("Back");
  LayoutControls();
  Invalidate();
}

// The Notice dialog with the MTP guide opens over the connecting view; the section itself changes
// nothing on the host's side. The view under the dialog is painted whole: the previous section's
// pictures must not stay on screen around it.
void ConnectWindow::MtpNoticeHandler(bool show) {
  if (!show) return;
  Invalidate();
  controls_->notice.dialog.Show(Handle());
}

void ConnectWindow::AuthorizeHandler(bool show) {
  ShowHome(false);
  controls_->mainButton.ShowWindow(show);
  if (!show) return;
  KillTimer(kMainButtonTimer);
  EnterSectionAndLayOut(AnimationStep::Stop, "Show Again");
}

// DriverDownloading and DriverDownloadStopped.
void ConnectWindow::DriverDownloadHandler(bool show) {
  ShowHome(false);
  controls_->mainButton.ShowWindow(show);
  if (!show) return;
  KillTimer(kMainButtonTimer);
  if (section_ == DriverDownloading) {
    EnterSectionAndLayOut(AnimationStep::Start, "cancel");
  } else {
    EnterSectionAndLayOut(AnimationStep::Stop, "Retry");
  }
}

void ConnectWindow::DriverDownloadFailedHandler(bool show) {
  ShowHome(false);
  controls_->mainButton.ShowWindow(false);
  if (!show) return;
  KillTimer(kMainButtonTimer);
  EnterSectionAndLayOut(AnimationStep::Stop);
}

void ConnectWindow::DriverInstallFailedHandler(bool show) {
  Controls& c = *controls_;
  ShowHome(false);
  c.mainButton.ShowWindow(show);
  c.copyButton.ShowWindow(show);
  ShowLink(kDriverFailureLinkId, show);
  if (!show) return;
  c.copyButton.EnableWindow(true);
  EnterSectionAndLayOut(AnimationStep::Stop, "Retry");
}

void ConnectWindow::DriverInstallingHandler(bool show) {
  ShowHome(false);
  controls_->mainButton.ShowWindow(false);
  if (show) EnterSectionAndLayOut(AnimationStep::Start);
}

void ConnectWindow::ConnectFailedHandler(bool show) {
  ShowHome(false);
  controls_->mainButton.ShowWindow(show);
  for (int id : {kUsbDebugLinkId, kHelpLinkId, kWifiLinkId}) ShowLink(id, show);
  if (!show) return;
  controls_->permission.Close();
  controls_->notice.dialog.Close();
  controls_->permission.SetRequestingType(kNoPermissionType);
  EnterSectionAndLayOut(AnimationStep::Stop, "Retry");
}

void ConnectWindow::ConnectedHandler(bool show) {
  ShowHome(false);
  controls_->mainButton.ShowWindow(show);
  controls_->detailButton.ShowWindow(show);
  if (!show) return;
  ShowGuideExtras(false);
  KillTimer(kMainButtonTimer);
  if (section_ == DeviceManager) return;
  // Connected is only passed through: leave it and enter the device manager at once.
  ConnectedHandler(false);
  section_ = DeviceManager;
  DeviceManagerHandler(true);
}

void ConnectWindow::DeviceManagerHandler(bool show) {
  if (!show) return;
  controls_->notice.dialog.Close();
  EnterSection(AnimationStep::Stop);
  CommandRequest request = NewRequest(command::kShowManager);
  request.window = Handle();
  SendCommand(request);
}

}  // namespace tarvel
