/*
 * Builds one device pane's fonts, pictures, texts and child controls when its window is created,
 * then routes window messages to handlers that send host commands, notify the observer or change
 * the section. Most handlers branch on section_: it decides what the main button does, which
 * section controls are placed and which animation advances. Clicks arrive through OnCommand for
 * buttons and the combo box and through OnNotify for links, while OnTimer drives the animation and
 * lifts temporary button blocks. Geometry goes through LayoutControls, which must run again after
 * a change of size, section or guide content.
 */
#include "connect/ConnectWindow.h"

#include "basic/ZEVUtilityApp.h"
#include "connect/AppTip.h"
#include "connect/ConnectLayout.h"
#include "connect/ConnectWindowParts.h"
#include "connect/UsbDebugLayout.h"
#include "controls/ControlColours.h"
#include "controls/LinkMarkup.h"
#include "controls/PlainColours.h"
#include "controls/ToolButton.h"
#include "gfx/Bitmap.h"
#include "gfx/Text.h"
#include "gfx/Utf.h"
#include "module/Commands.h"
#include "module/Module.h"
#include "module/Resources.h"
#include "view/Utils.h"

namespace tarvel {

// Both holders exist from construction, so Permission() and Notice() can hand out references
// before the window is created. The pictures, fonts and control windows inside them are filled in
// only by OnCreate.
ConnectWindow::ConnectWindow()
    : resources_(std::make_unique<Resources>()), controls_(std::make_unique<Controls>()) {}

// Defined here because destroying the two unique_ptr members needs the complete Resources and
// Controls types, which the class header only declares.
ConnectWindow::~ConnectWindow() {
  DestroyWindow();  // the children go first, while their objects still exist
}

PermissionDialog& ConnectWindow::Permission() { return controls_->permission; }
std::int32_t ConnectWindow::RequestingType() { return controls_->permission.RequestingType(); }
GuideDialog& ConnectWindow::Notice() { return controls_->notice.dialog; }

win::WindowHandle ConnectWindow::CreateHidden(win::WindowHandle parent, const gfx::Rect& rect) {
  SetOpaque(true);  // every paint fills the whole client area
  return Create(parent, rect, {}, win::Style::StandardChild);
}

// A true return means the message is answered and result is set; false leaves it unhandled here.
// OnNotify and OnCommand decide this themselves, since they recognise only certain ids and codes.
bool ConnectWindow::ProcessMessage(const win::Message& m, win::Result& result) {
  switch (m.id) {
    case win::Msg::Create: return win::Handled(result, OnCreate());
    case win::Msg::Paint: OnPaint(); return win::Handled(result, 0);
    case win::Msg::Size: OnSize(); return win::Handled(result, 0);
    // Answering 1 tells Windows the background is already erased. Together with painting the full
    // client area, this avoids a flash of background before each paint.
    case win::Msg::EraseBackground: return win::Handled(result, 1);
    case win::Msg::LButtonDown: return win::Handled(result, 0);
    case win::Msg::MouseMove: win::SetCursor(win::Cursor::Arrow); return win::Handled(result, 0);
    case win::Msg::CtlColorStatic:
    case win::Msg::CtlColorButton: return win::Handled(result, OnControlColour(m));
    // Edit controls are coloured without looking at their id, unlike statics and buttons, which
    // OnControlColour tells apart.
    case win::Msg::CtlColorEdit:
      m.Colours()->font = resources_->font16;
      return win::Handled(result, OnWhite(*m.Colours()));
    case win::Msg::Notify: return OnNotify(m, result);
    case win::Msg::Command: return OnCommand(m, result);
    case win::Msg::Timer: OnTimer(m.TimerId()); return win::Handled(result, 0);
  }
  return false;
}

// --- Creation ---

win::Result ConnectWindow::OnCreate() {
  // The order matters: the controls are given fonts, colours and pictures from resources_, and the
  // layout reads the sizes of controls that must already exist.
  LoadResources();
  CreateControls();
  controls_->notice.dialog.Create(Handle());
  LayoutControls();
  SendStartScan();
  // The handler is called directly because section_ already starts as Home, and SetSection does
  // nothing when asked for the current section.
  HomeHandler(true);
  return 0;
}

// Each table below pairs a member pointer with its look-up key, so a new font, colour or picture
// needs a member in Resources and one row here. Look-ups may yield null, which is why later uses
// of fonts and animations test for it.
void ConnectWindow::LoadResources() {
  Resources& r = *resources_;
  using FontLookUp = gfx::Font* (*)(const char* key);
  // The look-up function is part of the row because GDI and GDI+ fonts come from different
  // functions. A GDI+ key passed to GetFont would go to the wrong one.
  const struct {
    const gfx::Font* Resources::*font;
    FontLookUp lookUp;
    const char* key;
  } fonts[] = {
      {&Resources::font14, GetFont, "font:14:normal"},
      {&Resources::font15, GetFont, "font:15:normal"},
      {&Resources::font16, GetFont, "font:16:normal"},
      {&Resources::font16Bold, GetFont, "font:16:bold"},
      {&Resources::font17Bold, GetFont, "font:17:bold"},
      {&Resources::font18Bold, GetFont, "font:18:bold"},
      {&Resources::plus15Bold, GetGdiplusFont, "font:gdiplus:15:bold"},
      {&Resources::plus16Bold, GetGdiplusFont, "font:gdiplus:16:bold"},
  };
  for (const auto& font : fonts) r.*font.font = font.lookUp(font.key);

  const std::pair<gfx::Colour Resources::*, const char*> colours[] = {
      {&Resources::titleBackground, "color:title:background"},
      {&Resources::buttonNormal, "color:common:button:normal"},
      {&Resources::buttonPressed, "color:common:button:pressed"},
      {&Resources::toolboxClick, "color:toolbox:click:background"},
  };
  for (const auto& [colour, key] : colours) r.*colour = GetGdiColour(key);

  const std::pair<gfx::Bitmap * Resources::*, const char*> images[] = {
      {&Resources::home, "connect\\connect-home.png"},
      {&Resources::stepLit, "connect\\connect-process-enable.png"},
      {&Resources::stepDark, "connect\\connect-process-disable.png"},
      {&Resources::phone, "connect\\phone.png"},
      {&Resources::computer, "connect\\computer.png"},
      {&Resources::broken, "connect\\connect-break.png"},
      {&Resources::downloadFailed, "connect\\download-failed.png"},
      {&Resources::driverWarning, "connect\\deriver-verify.png"},
      {&Resources::detailNormal, "connect\\detail-normal.png"},
      {&Resources::detailPressed, "connect\\detail-pressed.png"},
      {&Resources::debugSucceeded, "connect\\debug\\debug-sucessed.png"},
      {&Resources::allowAccess, "connect\\debug\\allow-mtp-access.png"},
  };
  for (const auto& [image, path] : images) r.*image = TableImage(path);
  const std::pair<Animation*, const char*> animations[] = {
      {&r.connecting, "connect\\connect-animation.gif"},
      {&r.downloading, "connect\\downloading-driver.gif"},
  };
  for (const auto& [animation, path] : animations) {
    // The picture is stored even when it is null. Its delays then stay empty, and OnAnimationTick
    // returns before using either.
    animation->bitmap = TableImage(path);
    if (animation->bitmap != nullptr) view::Utils::StoreGifInternal(*animation->bitmap, animation->delays);
  }

  const char* const labels[3] = {"1.Detect Device", "2.Connect Device", "3.Device Ready"};
  // Labels are measured once here because neither text nor font changes afterwards. Without the
  // font the text is still set, but the size keeps its initial value.
  for (int step = 0; step < 3; ++step) {
    r.stepLabels[step].text = Translate(labels[step]);
    if (r.font17Bold != nullptr)
      r.stepLabels[step].size = gfx::MeasureText(r.stepLabels[step].text, *r.font17Bold).Ceil();
  }
  // The sample has a capital and a descender, so its height suits a line of ordinary text; its
  // width is not used.
  if (r.font16 != nullptr) r.statusLineHeight = gfx::MeasureText(u"Ag", *r.font16).Ceil().height;

  // The alias must be fetched before appTip is formatted below, because it is inserted into that
  // text.
  r.productAlias = RequestHostText(command::kGetProductAlias);
  r.connectingText = Translate("Connecting your device");
  if (r.font16 != nullptr) r.connectingTextSize = gfx::MeasureText(r.connectingText, *r.font16).Ceil();
  r.tipLabel = Translate("Tip:");
  r.appTip = FormatAppTip(AppTipFormat(), r.productAlias);
  r.guideTitle = Translate("Please allow USB debugging on your Android device.");
  r.authorizeText = Translate(
      "If your Android OS version is 4.2 or above, please authorize your computer via your device by "
      "clicking "
      "\"OK\" on it as shown below. And some devices are also required to click the \"ALLOW\" button on the "
      "device.");
}

// Creates the buttons, links and combo box hidden; they become visible only when a section asks
// for them. The permission popup is created last, with this window passed as its parent.
void ConnectWindow::CreateControls() {
  Resources& r = *resources_;
  Controls& c = *controls_;
  const win::WindowHandle self = Handle();

  struct TextButton {
    view::SwitchButton& button;
    int id;
    int hMargin;
    int vMargin;
    const char* text;
  };
  // The main and copy buttons differ only in id, margins and first text, so they share one set-up.
  // The main button's text is replaced later as sections change, for example with "Retry" when a
  // download is cancelled.
  for (const TextButton& text : {TextButton{c.mainButton, kMainButtonId, 24, 7, "cancel"},
                                 TextButton{c.copyButton, kCopyButtonId, 20, 8, "Copy"}}) {
    text.button.SetDpiScale(g_dpiScale);
    text.button.CreateButton(self, r.plus16Bold, text.id);
    text.button.SetHMargin(Scaled(text.hMargin));
    text.button.SetVMargin(Scaled(text.vMargin));
    text.button.SetRadio(false);
    text.button.SetRoundRect(true);
    text.button.Init(0, 0, Translate(text.text), r.buttonNormal, kWhite, r.buttonPressed, kWhite);
    text.button.ShowWindow(false);
  }
  c.mainButton.SetBackgroundColor(kWhite);

  struct Arrow {
    view::ImgButton& button;
    int id;
    const char* normal;
    const char* pressed;
  };
  for (const Arrow& arrow : {Arrow{c.backButton, kBackButtonId, "connect\\debug\\back-normal.png",
                                   "connect\\debug\\back-pressed.png"},
                             Arrow{c.advanceButton, kAdvanceButtonId, "connect\\debug\\advance-normal.png",
                                   "connect\\debug\\advance-pressed.png"}}) {
    arrow.button.SetDpiScale(g_dpiScale);
    arrow.button.CreateButton(self, arrow.id);
    arrow.button.Init(TableImage(arrow.normal), 0, 0, TableImage(arrow.pressed));
    // Without its picture an arrow is a drawn one, so that a cut picture can still be scrolled.
    if (TableImage(arrow.normal) == nullptr) {
      // The fallback character points left for the back button and right for the advance button,
      // chosen by id because both go through the same loop.
      arrow.button.SetFont(r.font18Bold);
      arrow.button.SetText(arrow.id == kBackButtonId ? u"\u2039" : u"\u203A");
    }
    arrow.button.SetBkgColor(kWhite);
    arrow.button.ShowWindow(false);
  }

  c.detailButton.SetDpiScale(g_dpiScale);
  c.detailButton.CreateButton(self, r.plus16Bold, kDetailButtonId);
  c.detailButton.SetHMargin(0);
  c.detailButton.SetVMargin(0);
  c.detailButton.SetRadio(false);
  // The text is empty, so this button shows only its two pictures, one for the normal and one for
  // the pressed state.
  c.detailButton.Init(0, 0, u"", kWhite, gfx::Colour::FromGdi(0x000000), r.detailNormal, kWhite,
                      gfx::Colour::FromGdi(0x000000), r.detailPressed);
  c.detailButton.ShowWindow(false);

  CreateLinks();
  // This is only a starting size; LayoutControls moves the combo box to its real place while the
  // USB-debugging section is shown.
  c.brandCombo.CreateComboBox(self, gfx::Rect{0, 0, Scaled(100), Scaled(26)}, kBrandComboId);
  c.brandCombo.SetReadOnly(true);
  c.brandCombo.SetFont(r.font16);
  c.brandCombo.ShowWindow(false);

  CreateToolButtons();
  c.permission.Create(self);
}

// Builds the markup for all links first and then creates the controls in one loop. Translated
// texts mark the clickable part with "|" and "$", which LinkMarkupForm turns into an anchor, while
// the FAQ link is clickable as a whole and gets its anchor tags directly.
void ConnectWindow::CreateLinks() {
  Controls& c = *controls_;
  // A missing address becomes an empty string, so the link still appears, and OpenLinkTarget
  // ignores a click on it.
  const auto address = [](const char* key) {
    const char* url = FindUrl(key);
    return url != nullptr ? gfx::ToUtf16(url) : std::u16string();
  };
  // The support address goes in after the markup is built, so that a "|" or "$" in it stays text, and
  // as markup text, so that a tag in it stays text too.
  std::u16string notice = LinkMarkupForm(
      Translate("Sorry, the Android driver is failed to install. Please click \"Copy\" button to copy and "
                "send the info of your phone's model to our support mailbox (%s). We will update the driver "
                "and inform you to try again. |Fix driver installation failure now$."),
      address("url:android:install:driver"));
  // Without a configured address the placeholder is replaced by nothing, so a literal "%s" never
  // reaches the user.
  const char* email = GetSetting("email:support");
  ReplaceAll(notice, u"%s", email != nullptr ? LinkMarkupText(gfx::ToUtf16(email)) : std::u16string());

  struct Link {
    view::LinkControl& control;
    int id;
    std::u16string markup;
  };
  // The USB-debugging and Wi-Fi links carry an empty address on purpose: OnNotify handles them by
  // id and opens no page.
  const Link links[] = {
      {c.faqLink, kFaqLinkId,
       AnchorStartTag(address("url:android:usb:debug:faq")) +
           Translate("USB debugging enabled but the detection still failed?") +
           std::u16string(kAnchorEndTag)},
      {c.driverFailureLink, kDriverFailureLinkId, notice},
      {c.usbDebugLink, kUsbDebugLinkId,
       LinkMarkupForm(Translate("4. |Enable \"USB Debugging\" on Android phone$;"), {})},
      {c.wifiLink, kWifiLinkId,
       LinkMarkupForm(Translate("5. Try to connect Android phone via |Wi-Fi$;"), {})},
      {c.helpLink, kHelpLinkId,
       LinkMarkupForm(Translate("6. Still failed to connect? Please click |here$."),
                      address("url:device:not:recognize"))},
  };
  for (const Link& link : links) {
    link.control.SetFont(resources_->font16, false);
    // The style leaves out the visible flag, so links stay hidden until a section shows them.
    link.control.Create(Handle(), gfx::Rect{}, link.markup, win::Style::Child | win::Style::ClipSiblings, 0,
                        link.id);
    // The font has to be set before this measurement, as the ideal size depends on it. The
    // unbounded width gives the size without wrapping; sections with less room place and size
    // their links again.
    link.control.MoveWindow(gfx::Rect::FromSize(link.control.GetIdealSize(gfx::kUnboundedWidth)), false);
  }
  // This goes with OnControlColour, where the FAQ link is the one link given its own text colour.
  c.faqLink.SetLinkDefaultColours(true);
}

// --- Size and layout ---

void ConnectWindow::OnSize() {
  // Controls are placed first, then the host is told the new size so that it can fit what it shows
  // in the left column.
  LayoutControls();
  SendChangeSize();
}

void ConnectWindow::SendChangeSize() {
  const gfx::Rect client = GetClientRect();
  // The column starts one pixel in and stops one short of the client height: a height of 600 gives
  // 599 as the last value. It is a local passed by address, so it is valid only during the
  // SendCommand call.
  HostRect column{1, 1, ConnectMetrics::Get().leftColumn, client.height - 1};
  CommandRequest request = NewRequest(command::kChangeSize);
  request.data = &column;
  request.window = Handle();
  SendCommand(request);
}

// Can be called at any time and repeated freely: positions are computed afresh from the client
// size and section_. Before the window exists it does nothing.
void ConnectWindow::LayoutControls() {
  if (!IsWindow()) return;
  const ConnectMetrics& m = ConnectMetrics::Get();
  const gfx::Size client = GetClientRect().GetSize();
  Controls& c = *controls_;

  // The main button is placed first because the copy button and the FAQ link are positioned
  // relative to it. Its place also depends on whether the USB-debugging section is shown.
  const gfx::Rect main =
      PlaceMainButton(m, client, c.mainButton.GetClientRect().GetSize(), section_ == UsbDebugging);
  c.mainButton.MoveWindow(main);
  c.copyButton.MoveWindow(PlaceCopyButton(m, main, c.copyButton.GetClientRect().GetSize()));
  if (section_ == UsbDebugging) {
    c.brandCombo.MoveWindow(PlaceBrandCombo(m));
    // The link ends before the main button; a longer text wraps there.
    const int room = std::max(m.one, main.x - m.faqLinkButtonGap - m.guideLeft);
    // Measuring takes two steps: first the width that fits the room, then the height the text
    // needs at that width. With main.x at 700, a gap of 20 and guideLeft at 30, the room is 650;
    // in a very narrow window it never drops below m.one.
    const gfx::Size ideal = c.faqLink.GetIdealSize(room);
    c.faqLink.MoveWindow(
        PlaceFaqLink(m, main, gfx::Size{ideal.width, c.faqLink.GetIdealHeight(ideal.width)}));
    LayoutGuide();
  }
  if (section_ == DriverInstallFailed) PlaceDriverFailureLink();
  if (section_ == ConnectFailed) PlaceChecklistLinks();
  PlaceToolButtons();
}

// --- Commands, links, timers ---

bool ConnectWindow::OnCommand(const win::Message& m, win::Result& result) {
  switch (m.CommandId()) {
    case kMainButtonId: OnMainButton(); return win::Handled(result, 0);
    case kCopyButtonId: return win::Handled(result, OnCopy());
    case kBrandComboId:
      // A combo box sends other codes too, such as when its list opens; only a changed selection
      // loads another solution, and the rest stay unhandled.
      if (m.CommandCode() != win::Code::SelChange) return false;
      OnBrandChosen();
      return win::Handled(result, 0);
    // The argument is the tool number sent to the host: 0 for backup and 1 for restore.
    case kBackupToolId: SendStartTool(0); return win::Handled(result, 0);
    case kRestoreToolId: SendStartTool(1); return win::Handled(result, 0);
    case kBackButtonId: OnGuidePage(false); return win::Handled(result, 0);
    case kAdvanceButtonId: OnGuidePage(true); return win::Handled(result, 0);
  }
  // Guide switches are created as solutions are shown, so they are recognised by a range of ids,
  // 5017 to 5117 inclusive, and then by the window that sent the click.
  if (m.CommandId() >= kFirstGuideSwitchId && m.CommandId() <= kLastGuideSwitchId) {
    // The snapshot must be taken before OnGuideSwitch, which changes the selection that GuideItems
    // reads. Taken later, it would match the new state and nothing would be repainted.
    const std::vector<GuideItem> before = GuideItems();
    if (OnGuideSwitch(m.Sender())) {
      // Another entry of the guide: the switches and the arrows repaint themselves; of the pictures
      // and captions only those drawn otherwise than before.
      LayoutGuide();
      InvalidateGuideChanges(before);
    }
    // A click that changes nothing still counts as handled, because the id belongs to this window.
    return win::Handled(result, 0);
  }
  return false;
}

bool ConnectWindow::OnNotify(const win::Message& m, win::Result& result) {
  const win::NotifyHeader* header = m.Notification();
  // Only clicks are acted on; other notifications are returned as unhandled.
  if (header == nullptr || header->code != win::Notification::Click) return false;
  switch (header->id) {
    case kFaqLinkId:
    case kDriverFailureLinkId:
    // m.Link() is read only for these link ids, because it treats the notification as one sent by
    // a link control.
    case kHelpLinkId: OpenLinkTarget(*m.Link()); return win::Handled(result, 0);
    case kUsbDebugLinkId: SetSection(UsbDebugging); return win::Handled(result, 0);
    case kWifiLinkId: Notify(nullptr, kEventShowWifi); return win::Handled(result, 0);
  }
  return false;
}

void ConnectWindow::OpenLinkTarget(const win::LinkNotify& link) {
  if (link.url.empty()) return;
  ZEVUtilityApp::OpenUrl(gfx::ToUtf8(link.url).c_str());
}

// One button serves several sections, so its effect is chosen by section_. Where it sends a device
// command it is disabled for kMainButtonBlockMs, 10 seconds, and OnTimer enables it again, so
// repeated clicks cannot queue up commands.
void ConnectWindow::OnMainButton() {
  view::SwitchButton& button = controls_->mainButton;
  switch (section_) {
    // Leaves the guide for the failure section without contacting the host, so no block is needed.
    case UsbDebugging: SetSection(ConnectFailed); return;
    case Authorize:
      button.EnableWindow(false);
      SendDeviceCommand(command::kDebugAuthorizeRetry);
      SetTimer(kMainButtonTimer, kMainButtonBlockMs);
      return;
    case DriverDownloading:
      // Only the state changes: the stopped section keeps this button, which now offers the retry.
      button.SetText(Translate("Retry"));
      // Assigned directly, not through SetSection, so no leave or enter handler runs and the view
      // stays as it is. From now on a click takes the retry branch, and the download animation no
      // longer advances.
      section_ = DriverDownloadStopped;
      button.EnableWindow(false);
      SendDeviceCommand(command::kDownloadDriverCancel);
      SetTimer(kMainButtonTimer, kMainButtonBlockMs);
      // Runs after both the new text and the new section are set, since the layout depends on the
      // button's size and on section_.
      LayoutControls();
      return;
    case DriverDownloadStopped:
    case DriverInstallFailed:
    case ConnectFailed:
      button.EnableWindow(false);
      SendDeviceCommand(command::kRetryConnectDevice);
      SetTimer(kMainButtonTimer, kMainButtonBlockMs);
      return;
    default: return;
  }
}

void ConnectWindow::OnBrandChosen() {
  const int index = controls_->brandCombo.GetCurSel();
  // The index is negative when nothing is selected. The combo box must list the brands in the same
  // order as brandList_, because the index is used directly in both.
  if (index < 0 || static_cast<std::size_t>(index) >= brandList_.size()) return;
  // The solution starts as null and the observer is expected to fill it in during Notify, so the
  // answer must come before that call returns. ApplySolution receives null if it is left unfilled.
  NamedSolutionRequest byName{brandList_[static_cast<std::size_t>(index)], nullptr};
  Notify(&byName, kEventSolutionByName);
  ApplySolution(byName.solution);
  LayoutControls();
  Invalidate();
}

// Windows timers repeat until they are killed. The two button timers are therefore stopped on
// their first tick, while the animation timer is left running and given a new period each time.
void ConnectWindow::OnTimer(int id) {
  switch (id) {
    case kAnimationTimer: OnAnimationTick(); return;
    case kMainButtonTimer:
      controls_->mainButton.EnableWindow(true);
      KillTimer(kMainButtonTimer);
      return;
    case kCopyButtonTimer:
      controls_->copyButton.EnableWindow(true);
      KillTimer(kCopyButtonTimer);
      return;
  }
}

// Advances the animation that belongs to the current section. A late tick in another section, or
// one without a picture, changes nothing.
void ConnectWindow::OnAnimationTick() {
  Animation* animation = nullptr;
  if (section_ == Connecting) {
    animation = &resources_->connecting;
  } else if (section_ == DriverDownloading || section_ == DriverInstalling) {
    animation = &resources_->downloading;
  }
  if (animation == nullptr || animation->bitmap == nullptr) return;
  const int delay =
      view::Utils::NextActiveFrameInternal(*animation->bitmap, animation->frame, animation->delays);
  // Setting the timer again under the same id replaces its period, so each frame keeps its own
  // delay: 70 gives 70 ms, while 0 falls back to 100 ms.
  SetTimer(kAnimationTimer, delay > 0 ? delay : kFirstAnimationDelayMs);
  // Only the animation's rectangle is repainted, leaving the rest of the pane untouched on every
  // frame.
  InvalidateRect(AnimationRect(), false);
}

// Returns the brush Windows fills a control's background with, after setting its text colours or
// font. Links and the combo box sit on white; any other static or button gets the transparent
// treatment.
const win::Brush* ConnectWindow::OnControlColour(const win::Message& m) {
  win::ControlColours& colours = *m.Colours();
  switch (win::GetDlgCtrlID(m.AsWindow())) {
    case kUsbDebugLinkId:
    case kDriverFailureLinkId:
    case kHelpLinkId:
    case kWifiLinkId: return OnWhite(colours);
    case kFaqLinkId: colours.text = resources_->titleBackground; return OnWhite(colours);
    case kBrandComboId: colours.font = resources_->font16; return OnWhite(colours);
    default: return Transparent(colours);
  }
}

// --- Commands to the host ---

void ConnectWindow::SendDeviceCommand(const char* name) {
  CommandRequest request = NewRequest(name);
  // Here the window field carries the device's entry button, which tells the host which device is
  // meant. SendShowSection and SendChangeSize put this pane's own handle there instead.
  request.window = deviceKey_;
  SendCommand(request);
}

void ConnectWindow::SendShowSection(bool homeEntered) {
  CommandRequest request = NewRequest(command::kShowSection);
  // The flag tells the host whether Home was entered (1) or not (0), and the handle says which
  // pane is reporting.
  request.integer = homeEntered ? 1 : 0;
  request.window = Handle();
  SendCommand(request);
}

// Sends only the tool number; unlike the other senders here, it sets no window on the request.
void ConnectWindow::SendStartTool(int tool) {
  CommandRequest request = NewRequest(command::kStartTool);
  request.integer = tool;
  SendCommand(request);
}

}  // namespace tarvel
