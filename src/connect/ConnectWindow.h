#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "connect/ConnectLayout.h"
#include "connect/ConnectSection.h"
#include "connect/SolutionRequests.h"
#include "gfx/Rect.h"
#include "module/ZEVSubject.h"
#include "win/Window.h"

namespace gfx {
class Canvas;
}  // namespace gfx

namespace tarvel {

struct CommandRequest;
struct GuideItem;
struct GuidePage;
struct SolutionData;

// The right-hand pane of the device panel: one per device entry. It shows one section at a time,
// follows the host's connection statuses (ApplyConnectionStatus) and notifies its observer (the device
// panel) with events 9 to 12.
//
// Creation, as the device list does it: construct; SetDeviceKey; SetStatusSections; CreateHidden at
// the panel's content rectangle; attach the panel as observer. Before showing the window the device
// list calls LayoutControls.
class GuideDialog;
class PermissionDialog;

class ConnectWindow : public win::Window, public ZEVSubject {
 public:
  // Control ids.
  static constexpr int kMainButtonId = 5000;
  static constexpr int kBackButtonId = 5001;
  static constexpr int kAdvanceButtonId = 5002;
  static constexpr int kDetailButtonId = 5003;
  static constexpr int kCopyButtonId = 5008;
  static constexpr int kUsbDebugLinkId = 5009;
  static constexpr int kBackupToolId = 5010;
  static constexpr int kRestoreToolId = 5011;
  static constexpr int kFaqLinkId = 5012;
  static constexpr int kDriverFailureLinkId = 5013;
  static constexpr int kHelpLinkId = 5014;
  static constexpr int kWifiLinkId = 5015;
  static constexpr int kBrandComboId = 5016;
  static constexpr int kFirstGuideSwitchId = 5017;
  static constexpr int kLastGuideSwitchId = 5117;

  // Timer ids and their fixed periods.
  static constexpr int kAnimationTimer = 1;
  static constexpr int kMainButtonTimer = 2;
  static constexpr int kCopyButtonTimer = 3;
  static constexpr int kFirstAnimationDelayMs = 100;
  static constexpr int kMainButtonBlockMs = 10000;
  static constexpr int kCopyButtonBlockMs = 5000;

  // Observer events sent to the panel.
  static constexpr int kEventShowWifi = 9;
  static constexpr int kEventBrandList = 10;
  static constexpr int kEventSolutionForVendor = 11;
  static constexpr int kEventSolutionByName = 12;

  // Base width of the column on the left that the host fills in Home and DeviceManager.
  static constexpr int kLeftColumnWidth = 240;

  ConnectWindow();
  ~ConnectWindow() override;

  // The window handle of this device's entry button; set before creation.
  void SetDeviceKey(win::WindowHandle deviceKey) { deviceKey_ = deviceKey; }
  win::WindowHandle DeviceKey() const { return deviceKey_; }

  // The status code -> section table of the panel (kept by the panel, not copied). Without one the
  // window uses kSectionOfStatus.
  void SetStatusSections(const std::map<std::int32_t, std::int32_t>* statusSections) {
    statusSections_ = statusSections;
  }

  // Creates the window as a hidden child (child, clip siblings, clip children) of `parent` at `rect`.
  win::WindowHandle CreateHidden(win::WindowHandle parent, const gfx::Rect& rect);

  // Leaves the current section and enters `section`; nothing happens when it is the current one.
  void SetSection(ConnectSection section);
  ConnectSection Section() const { return section_; }

  // Places the shared controls (main and copy buttons, tool buttons, section controls) for the
  // current client size.
  void LayoutControls();

  // One LIBTARVEL_COMMAND_SWITCH_CONNECT record for this window's device.
  void ApplyConnectionStatus(const CommandRequest& record);

  // State read by the panel, the permission flow and tests.
  float HeaderPercent() const { return headerPercent_; }
  float StatusPercent() const { return statusPercent_; }
  bool StepLit(int step) const { return step >= 1 && step <= 3 && steps_[step - 1] != 0; }
  const std::u16string& StatusText() const { return statusText_; }
  const std::u16string& SizeText() const { return sizeText_; }
  const std::u16string& CopyText() const { return copyText_; }
  const std::u16string& DeviceId() const { return deviceId_; }
  const std::string& VendorKey() const { return vendorKey_; }
  // The group whose permission request is in flight (kept with the permission dialog), -1 when none.
  std::int32_t RequestingType();
  // The permission dialog with the device's AppPermissionWindow, and the Notice dialog of MtpNotice.
  PermissionDialog& Permission();
  GuideDialog& Notice();

  // Rectangles of the current section, in client coordinates (empty where the section has none).
  gfx::Rect HeaderBarArea() const;
  // The bar with the step icons, which are taller than it.
  gfx::Rect HeaderStepsArea() const;
  gfx::Rect StatusBarRect() const;
  gfx::Rect StatusArea() const;  // the status bar and the status text above it
  gfx::Rect AnimationRect() const;
  // The driver warning's screenshot where the installation sections show it: below a hint of any
  // number of lines, and no wider than the window leaves it.
  gfx::Rect WarningScreenshotRect() const;
  // The height the Authorize text takes, wrapped in its box.
  int AuthorizeTextHeight() const;

  // The USB-debugging guide: the solution shown, and the pictures of its selected entry as the guide
  // lays them out now (UsbDebugSection.cpp).
  const std::shared_ptr<BrandUsbDebugSolution>& CurrentSolution() const { return currentSolution_; }
  GuidePage CurrentGuidePage() const;
  // The app tip line's text after "Tip:", formatted with the product alias.
  const std::u16string& AppTip() const;

 protected:
  bool ProcessMessage(const win::Message& m, win::Result& result) override;

 private:
  struct Resources;
  struct Controls;
  using SectionHandler = void (ConnectWindow::*)(bool show);

  // Creation (ConnectWindow.cpp, HomeSection.cpp).
  win::Result OnCreate();
  void LoadResources();
  void CreateControls();
  void CreateLinks();
  void CreateToolButtons();

  // Message handlers.
  void OnSize();
  void OnPaint();
  bool OnCommand(const win::Message& m, win::Result& result);
  bool OnNotify(const win::Message& m, win::Result& result);
  void OnTimer(int id);
  void OnAnimationTick();
  const win::Brush* OnControlColour(const win::Message& m);
  void OnMainButton();
  win::Result OnCopy();
  void OnBrandChosen();
  void OpenLinkTarget(const win::LinkNotify& link);

  // Section handlers (ConnectSections.cpp), show = true on entering, false on leaving.
  void HomeHandler(bool show);
  void ConnectingHandler(bool show);
  void UsbDebuggingHandler(bool show);
  void MtpNoticeHandler(bool show);
  void AuthorizeHandler(bool show);
  void DriverDownloadHandler(bool show);
  void DriverDownloadFailedHandler(bool show);
  void DriverInstallFailedHandler(bool show);
  void DriverInstallingHandler(bool show);
  void ConnectFailedHandler(bool show);
  void ConnectedHandler(bool show);
  void DeviceManagerHandler(bool show);
  static const SectionHandler kSectionHandlers[kSectionCount];
  void RunHandler(ConnectSection section, bool show);

  // Steps shared by the handlers.
  enum class AnimationStep { Keep, Start, Stop };
  void ShowHome(bool show);
  void Animate(AnimationStep animation);
  // Entering a section: the guide's extras hidden, the animation timer started or stopped, a full
  // repaint; with the layout, also the main button's text (when given) and the shared controls placed.
  void EnterSection(AnimationStep animation);
  void EnterSectionAndLayOut(AnimationStep animation, const char* mainButtonText = nullptr);
  void ShowToolButtons(bool show);
  void ShowGuideExtras(bool show);
  void ShowLink(int id, bool show);
  void EnableMainButton(const char* text);

  // The USB-debugging guide (UsbDebugSection.cpp).
  void RequestSolution();
  void ApplySolution(const std::shared_ptr<BrandUsbDebugSolution>& solution);
  SolutionData* CurrentSolutionData() const;
  void CreateSwitches(SolutionData& data);
  bool OnGuideSwitch(win::WindowHandle clicked);
  void OnGuidePage(bool advance);
  void LayoutGuide();
  // The pictures and captions of the page shown, as PaintUsbDebugging draws them; and the repaint of
  // those that differ from `before` (what was shown), old places and new.
  std::vector<GuideItem> GuideItems() const;
  void InvalidateGuideChanges(const std::vector<GuideItem>& before);
  void PaintUsbDebugging(gfx::Canvas& canvas);
  // Connecting and MtpNotice (ConnectingSection.cpp), Authorize (AuthorizeSection.cpp).
  void PaintConnectingTexts(gfx::Canvas& canvas);
  void PaintAuthorize(gfx::Canvas& canvas);

  // Status rules (ConnectStatus.cpp).
  ConnectSection SectionOfStatus(std::int32_t code) const;
  void ApplyPercentages(const CommandRequest& record, std::int32_t code);

  // Commands to the host.
  void SendShowSection(bool homeEntered);
  void SendDeviceCommand(const char* name);
  void SendStartTool(int tool);
  void SendChangeSize();
  void SendStartScan();

  // Layout and painting (ConnectPaint.cpp, HomeSection.cpp).
  void PlaceToolButtons();
  int CaptionHeight() const;
  void PaintFrame(gfx::Canvas& canvas);
  void PaintStepHeader(gfx::Canvas& canvas);
  void PaintStatusBar(gfx::Canvas& canvas, const gfx::Rect& bar, bool withSizeText);
  // The status text's and the size text's boxes above a status bar.
  struct StatusLine {
    gfx::Rect statusText;
    gfx::Rect sizeText;
  };
  // `sizeTextWidth` 0: no size text.
  StatusLine LayoutStatusLine(const gfx::Rect& bar, int sizeTextWidth) const;
  bool ShowsSizeText() const;
  int SizeTextWidth() const;  // of the current size text, measured once per text
  // What the status area showed before a status; one that keeps the section repaints only what
  // changed.
  struct StatusShown {
    float percent;
    std::u16string statusText;
    std::u16string sizeText;
    int sizeTextWidth;
  };
  void InvalidateStatusChanges(const StatusShown& before);
  void PaintHome(gfx::Canvas& canvas);
  void PaintSectionContent(gfx::Canvas& canvas);
  gfx::Size StepIconSize() const;

  // Driver and failure-help sections (DriverSections.cpp, FailedSection.cpp).
  void PaintDownloadSection(gfx::Canvas& canvas);
  void PaintInstallSection(gfx::Canvas& canvas);
  void PaintConnectFailed(gfx::Canvas& canvas);
  void PlaceDriverFailureLink();
  void PlaceChecklistLinks();
  ConnectingRow Row() const;

  ConnectSection section_ = Home;
  win::WindowHandle deviceKey_ = nullptr;
  const std::map<std::int32_t, std::int32_t>* statusSections_ = nullptr;
  std::string vendorKey_;
  std::u16string deviceId_;
  std::u16string statusText_;
  std::u16string sizeText_;
  std::u16string copyText_;
  float headerPercent_ = 0;
  float statusPercent_ = 0;
  std::uint8_t steps_[3] = {0, 0, 0};
  BrandList brandList_;
  std::shared_ptr<BrandUsbDebugSolution> currentSolution_;
  // The guide's switches and selection per solution, kept for the window's life.
  std::map<std::shared_ptr<BrandUsbDebugSolution>, std::shared_ptr<SolutionData>> solutionData_;
  int nextSwitchId_ = kFirstGuideSwitchId;

  std::unique_ptr<Resources> resources_;
  std::unique_ptr<Controls> controls_;
};

}  // namespace tarvel
