#include "panel/DevicePanel.h"

#include <array>

#include "basic/ZEVUserDefaults.h"
#include "connect/ConnectSection.h"
#include "connect/ConnectWindow.h"
#include "connect/SolutionRequests.h"
#include "connect/UsbDebugSolutions.h"
#include "controls/ControlColours.h"
#include "controls/PlainColours.h"
#include "gfx/Bitmap.h"
#include "gfx/Canvas.h"
#include "module/Commands.h"
#include "module/DeviceInfo.h"
#include "module/HostString.h"
#include "module/Module.h"
#include "module/Resources.h"
#include "wifi/WifiQrDialog.h"

namespace tarvel {
namespace {

// Where each theme image the panel loads goes: kept by the panel, into the host's image table for the
// connection windows, or both.
enum class ImageUse { Panel, Table, Both };

struct PanelImage {
  const char* path;
  ImageUse use;
};

// The load order is the one the host's theme documents.
constexpr std::array<PanelImage, 27> kPanelImages = {{
    {"common\\connected-phone.png", ImageUse::Panel},
    {"common\\device-close-pressed.png", ImageUse::Panel},
    {"common\\device-close-normal.png", ImageUse::Panel},
    {"connect\\connect-home.png", ImageUse::Table},
    {"connect\\connect-process-enable.png", ImageUse::Table},
    {"connect\\connect-process-disable.png", ImageUse::Table},
    {"connect\\phone.png", ImageUse::Table},
    {"connect\\computer.png", ImageUse::Table},
    {"connect\\connect-animation.gif", ImageUse::Table},
    {"connect\\connect-break.png", ImageUse::Table},
    {"connect\\debug\\debug-sucessed.png", ImageUse::Table},
    {"connect\\debug\\android-6.0-debug-1.png", ImageUse::Table},
    {"connect\\debug\\android-6.0-debug-2.png", ImageUse::Table},
    {"connect\\debug\\allow-mtp-access.png", ImageUse::Table},
    {"connect\\debug\\back-normal.png", ImageUse::Table},
    {"connect\\debug\\back-pressed.png", ImageUse::Table},
    {"connect\\debug\\advance-normal.png", ImageUse::Table},
    {"connect\\debug\\advance-pressed.png", ImageUse::Table},
    {"connect\\deriver-verify.png", ImageUse::Table},
    {"connect\\downloading-driver.gif", ImageUse::Table},
    {"connect\\download-failed.png", ImageUse::Table},
    {"connect\\my-device-phone.png", ImageUse::Table},
    {"connect\\detail-normal.png", ImageUse::Table},
    {"connect\\detail-pressed.png", ImageUse::Table},
    {"connect\\connect-wifi-normal.png", ImageUse::Panel},
    {"connect\\connect-wifi-pressed.png", ImageUse::Panel},
    {"connect\\wifi-connect-firewall-block.png", ImageUse::Both},
}};

std::u16string WidePath(const char* path) {
  std::u16string wide;
  for (const char* c = path; *c != '\0'; ++c) wide.push_back(static_cast<char16_t>(*c));
  return wide;
}

}  // namespace

DevicePanel::DevicePanel()
    : statusSections_(StatusSectionMap()),
      noDeviceText_(Translate("No Device")),
      solutions_(std::make_unique<UsbDebugSolutions>(ZEVUserDefaults::GetUserDefaults("UsbDebug"))) {
  SetOpaque(true);  // the bar and the content area fill the whole client area
}

DevicePanel::~DevicePanel() {
  destroying_ = true;
  if (g_devicePanel == this) g_devicePanel = nullptr;
  // The connection windows go first, detached so that none reports to a panel being destroyed; then
  // the entry buttons and the panel's own window.
  for (auto& [button, window] : connectionWindows_) window->Detach(this);
  connectionWindows_.clear();
  deviceButtons_.buttons.clear();
  DestroyWindow();
  // The images this panel put into the host's table go with it; entries the host replaced stay.
  if (imageTable != nullptr) {
    for (const auto& bitmap : loadedImages_) {
      for (auto it = imageTable->begin(); it != imageTable->end();) {
        it = it->second == bitmap.get() ? imageTable->erase(it) : std::next(it);
      }
    }
  }
}

bool DevicePanel::ProcessMessage(const win::Message& m, win::Result& result) {
  switch (m.id) {
    case win::Msg::Paint: Paint(); return win::Handled(result, 0);
    case win::Msg::Create: return win::Handled(result, OnCreate());
    case WM_REMOVE_ENTRY:
      return win::Handled(result, RemoveEntry(reinterpret_cast<win::WindowHandle>(m.wParam), m.lParam != 0));
    case win::Msg::CtlColorStatic:
    case win::Msg::CtlColorButton: return win::Handled(result, Transparent(*m.Colours()));
    case WM_DEVICE_EVENT:
      return win::Handled(result, HandleDeviceEvent(static_cast<std::int32_t>(m.wParam), m.Pointer()));
    case win::Msg::Command: return OnCommand(m, result);
    case win::Msg::EraseBackground: return win::Handled(result, 1);  // the paint covers everything
  }
  return false;
}

void DevicePanel::OnFinalMessage() {
  // Only the panel the host's show made (on the heap, published) ends with its window; the destructor
  // destroys the window itself.
  if (destroying_ || g_devicePanel != this) return;
  // Commands that come from now on are dropped as before the first show; a later show makes a new panel.
  g_devicePanel = nullptr;
  if (runningDialogs_ > 0) {
    // Their owner's page is gone: the open Wi-Fi dialogs end, and the last one to return ends the panel.
    endWhenDialogsReturn_ = true;
    Notify(nullptr, kEventWifiConnected);
    return;
  }
  delete this;
}

bool DevicePanel::OnCommand(const win::Message& m, win::Result& result) {
  const int id = m.CommandId();
  if (id == kWifiButtonId) {
    ShowWifiDialog();
    return win::Handled(result, 0);
  }
  if (id == kScrollBackId || id == kScrollForwardId) {
    OnScroll(id == kScrollBackId ? -1 : 1);
    return win::Handled(result, 0);
  }
  if (EntryIdPool::IsEntryId(id)) {
    SelectEntry(m.Sender());
    return win::Handled(result, 0);
  }
  return false;
}

win::Result DevicePanel::OnCreate() {
  barColour_ = GetGdiColour("color:tarvel:devicelist:background");
  accentColour_ = GetGdiColour("color:title:category:select:background");
  SetBackgroundColour(kWhite);
  LoadImages();
  barHeight_ = Scaled(60);
  barFont_ = GetGdiplusFont("font:gdiplus:16:bold");
  CreateWifiButton();
  // Left of the Wi-Fi button, hidden until the entries no longer fit.
  CreateScrollButton(scrollBack_, kScrollBackId, u"\u2039");
  CreateScrollButton(scrollForward_, kScrollForwardId, u"\u203A");
  entryTips_.CreateTooltip(Handle());
  entryTips_.SetFont(GetGdiplusFont("font:gdiplus:16:normal"));

  // The "No Device" entry, waiting in the unbound pool for the first device.
  if (view::SwitchImageButton* first = AddDeviceEntry({})) SelectByProgram(first);
  return 0;
}

void DevicePanel::LoadImages() {
  gfx::Bitmap** kept[] = {&entryImage_, &deletePressed_, &deleteNormal_,
                          &wifiNormal_, &wifiPressed_,   &firewallImage_};
  std::size_t nextKept = 0;
  for (const PanelImage& image : kPanelImages) {
    std::unique_ptr<gfx::Bitmap> bitmap = LoadThemeImage(WidePath(image.path));
    gfx::Bitmap* raw = bitmap.get();
    if (image.use != ImageUse::Table) *kept[nextKept++] = raw;
    // A missing image still gets its (null) table entry, replacing what was there.
    if (image.use != ImageUse::Panel && imageTable != nullptr) (*imageTable)[image.path] = raw;
    if (bitmap) loadedImages_.push_back(std::move(bitmap));
  }
}

void DevicePanel::CreateWifiButton() {
  wifiButton_.SetDpiScale(g_dpiScale);
  wifiButton_.CreateButton(Handle(), barFont_, kWifiButtonId);
  wifiButton_.SetTextAlign(view::SwitchImageButton::kAlignImageLeft);
  wifiButton_.SetHMargin(Scaled(16));
  wifiButton_.SetVMargin(Scaled(8));
  wifiButton_.SetRoundRect(true);
  wifiButton_.SetRoundRectPoint(20, 20);  // not scaled
  wifiButton_.SetBackgroundColor(barColour_);
  wifiButton_.SetColorBorder(accentColour_);
  wifiButton_.SetRadio(false);
  wifiButton_.Init(0, 0, Translate("Connect via Wi-Fi"), barColour_, kBlack, wifiNormal_, accentColour_,
                   kWhite, wifiPressed_);
}

void DevicePanel::CreateScrollButton(view::SwitchImageButton& button, int id, std::u16string_view arrow) {
  button.SetDpiScale(g_dpiScale);
  button.SetTabStop(true);
  button.CreateButton(Handle(), barFont_, id);
  button.ShowWindow(false);
  button.SetTextAlign(view::SwitchImageButton::kAlignCenter);
  button.SetRoundRect(true);
  button.SetRoundRectPoint(20, 20);  // as the Wi-Fi button's
  button.SetBackgroundColor(barColour_);
  button.SetColorBorder(accentColour_);
  button.SetRadio(false);
  button.Init(0, 0, arrow, barColour_, kBlack, nullptr, accentColour_, kWhite, nullptr);
}

void DevicePanel::Paint() {
  win::PaintScope paint(Handle());
  gfx::Canvas& canvas = paint.Canvas();
  const gfx::Rect client = paint.ClientRect();
  canvas.FillRect(gfx::Rect{0, 0, client.width, barHeight_}, barColour_);
  canvas.FillRect(gfx::Rect::FromLTRB(0, barHeight_, client.width, client.height), kWhite);
  // The pen is centred on the top edge: half of it shows as the accent strip.
  canvas.DrawLine(gfx::Point{0, 0}, gfx::Point{client.width, 0},
                  gfx::Pen{accentColour_, static_cast<double>(Scaled(6))});
}

void DevicePanel::ResizePanel(const HostSize& size) {
  const gfx::Rect placed = win::GetWindowRelativeRect(Handle());
  MoveWindow(gfx::Rect{placed.x, placed.y, size.width, size.height}, false);

  if (view::SwitchImageButton* current = CurrentEntry()) {
    if (ConnectWindow* window = ConnectionWindowOfEntry(current)) window->MoveWindow(ContentRect(), true);
  }

  const gfx::Rect wifi = wifiButton_.GetClientRect();
  const int top = (barHeight_ - wifi.height) / 2;
  const int right = size.width - Scaled(10);
  wifiButton_.MoveWindow(gfx::Rect{right - wifi.width, top, wifi.width, wifi.height}, true);
  LayoutEntriesFrom(-1);  // the room left of the Wi-Fi button changed
  Invalidate(false);
}

gfx::Rect DevicePanel::ContentRect() const {
  const gfx::Rect client = GetClientRect();
  return gfx::Rect{0, barHeight_, client.width, std::max(0, client.height - barHeight_)};
}

win::Result DevicePanel::HandleDeviceEvent(std::int32_t code, void* data) {
  switch (code) {
    case WifiConnected: Notify(nullptr, kEventWifiConnected); break;
    case WifiCode: {
      auto* update = static_cast<WifiCodeUpdate*>(data);
      Notify(update, kEventWifiCode);
      ReleaseWifiCodeUpdate(update);
      break;
    }
    case Rename: OnRename(static_cast<const DeviceInfoPair*>(data)); break;
    case Bind:
      if (data != nullptr) BindDevice(*static_cast<const DeviceInfoPair*>(data));
      break;
    case Status:
    case StatusUpdate: OnStatus(static_cast<const CommandRequest*>(data)); break;
    default: break;
  }
  return 0;
}

void DevicePanel::OnRename(const DeviceInfoPair* pair) {
  if (pair == nullptr || pair->info == nullptr) return;
  view::SwitchImageButton* entry = EntryOf(pair->deviceKey);
  if (entry == nullptr) return;
  const DeviceInfoView info(pair->info);
  if (info.FirstName().empty()) SetEntryText(entry, info.RenameName());
}

void DevicePanel::OnStatus(const CommandRequest* record) {
  if (record == nullptr) return;
  view::SwitchImageButton* entry = EntryOf(record->window);
  ConnectWindow* window = entry != nullptr ? ConnectionWindowOfEntry(entry) : nullptr;
  if (window == nullptr) {
    // A status for no entry is dropped; the texts it carries are still ours to free.
    CommandRequest dropped = *record;
    ReleaseStatusTexts(dropped);
    return;
  }
  window->ApplyConnectionStatus(*record);
}

void DevicePanel::Update(void* data, std::int32_t event) {
  switch (event) {
    case kEventShowWifi: ShowWifiDialog(); return;
    case ConnectWindow::kEventBrandList:
      if (data != nullptr) *static_cast<BrandList*>(data) = solutions_->GetBrandNames();
      return;
    case ConnectWindow::kEventSolutionForVendor:
      if (auto* request = static_cast<VendorSolutionRequest*>(data)) {
        request->solution = solutions_->GetSolutionForVendorKey(request->vendorKey);
      }
      return;
    case ConnectWindow::kEventSolutionByName:
      if (auto* request = static_cast<NamedSolutionRequest*>(data)) {
        request->solution = solutions_->GetSolutionByName(request->name);
      }
      return;
  }
}

void DevicePanel::ShowWifiDialog() {
  CommandRequest request = NewRequest(command::kPressWifiButton);
  request.window = Handle();
  SendCommand(request);
  // The text is the host's: copy it (an absent text counts as empty).
  wifiTitle_ = request.wideText != nullptr ? std::u16string(request.wideText) : std::u16string();

  // Attached only while it runs: events 0 and 1 reach it meanwhile, as do host commands, since the
  // modal loop keeps serving them. A second request while one runs opens a second dialog on top.
  auto dialog = std::make_unique<WifiQrDialog>(wifiTitle_);
  Attach(dialog.get());
  ++runningDialogs_;
  dialog->Run(Handle());
  --runningDialogs_;
  Detach(dialog.get());
  dialog.reset();
  if (endWhenDialogsReturn_ && runningDialogs_ == 0) delete this;  // nothing of `this` is used after it
}

}  // namespace tarvel
