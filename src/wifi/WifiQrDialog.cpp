/*
 * Runs a modal dialog that shows the host's address and number as a QR code beside the connection
 * steps. InitDialog creates the buttons and links, loads texts and pictures and computes a first
 * layout. A code arriving through Update replaces the address, number and image, then lays out
 * again and invalidates the window. The layout keeps its rectangles in members and painting reads
 * them, so a change of text or picture must run the layout before the next paint. The close
 * controls, the Close message and the connected event end the dialog with 0.
 */
#include "wifi/WifiQrDialog.h"

#include <algorithm>
#include <utility>

#include "basic/ZEVUtilityApp.h"
#include "basic/ZEVUtilityString.h"
#include "controls/ControlColours.h"
#include "controls/LinkMarkup.h"
#include "controls/PlainColours.h"
#include "controls/SurfaceDrag.h"
#include "gfx/Canvas.h"
#include "module/HostString.h"
#include "module/Module.h"
#include "module/Resources.h"
#include "view/Utils.h"
#include "wifi/QrImage.h"
#include "win/Region.h"

namespace tarvel {
namespace {

constexpr gfx::Colour kGrey = gfx::Colour::FromGdi(0x7F7F7F);
// Alpha comes first, so this is opaque with red 0x23, green 0x7D and blue 0xED. The grey above has
// equal channels, so GDI's reversed order makes no difference to it.
constexpr gfx::Colour kStepBlue = gfx::Colour::FromArgb(0xFF237DED);

// The host formats the hint into a buffer of this many characters, terminating zero included.
constexpr std::size_t kHintCapacity = 260;

// FormatHint puts the network in place of %s, here or in the translation; a translation without %s
// shows no network.
constexpr char kHintSource[] =
    "Please insure that your phone and computer within the same network (%s), and click \"Allow access\" if "
    "the following window pops up.";

// A pixel size times the DPI factor, truncated as Scaled truncates.
int TimesScale(int pixels) { return static_cast<int>(static_cast<float>(pixels) * g_dpiScale); }

// A UTF-8 address of the host as wide text (empty when there is none).
std::u16string WideUrl(const char* key) {
  char16_t* converted = ZEVUtilityString::ConvertUtf8ToUnicode(FindUrl(key));
  std::u16string text = converted != nullptr ? converted : u"";
  ZEVUtilityString::Free(converted);
  return text;
}

// The markup is for the link control only; CreateLinks measures the shown text without the tags.
std::u16string LinkMarkup(std::u16string_view target, std::u16string_view shown) {
  return AnchorStartTag(target).append(shown).append(kAnchorEndTag);
}

}  // namespace

// Keeps everything through the last dot and puts X after it: "a.b.c.d" gives "a.b.c.X". Without a
// dot the text comes back whole, so an empty address stays empty.
std::u16string NetworkText(std::u16string_view address) {
  const std::size_t dot = address.rfind(u'.');
  if (dot == std::u16string_view::npos) return std::u16string(address);
  return std::u16string(address.substr(0, dot + 1)) + u"X";
}

// Knows only %s and %%; any other % is copied as it stands. With the network "N", "5%% of %s"
// gives "5% of N". Inserted text is not scanned again, so a % inside the network stays.
std::u16string FormatHint(std::u16string_view format, std::u16string_view network) {
  std::u16string text;
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] == u'%' && i + 1 < format.size() && format[i + 1] == u's') {
      text.append(network);
      ++i;
    } else if (format[i] == u'%' && i + 1 < format.size() && format[i + 1] == u'%') {
      text += u'%';
      ++i;
    } else {
      text += format[i];
    }
  }
  // The limit applies after substitution: at most 259 UTF-16 units remain, and a long network
  // costs the end of the sentence.
  if (text.size() > kHintCapacity - 1) {
    text.resize(kHintCapacity - 1);
    // A cut through a surrogate pair would leave half a character.
    if (!text.empty() && text.back() >= 0xD800 && text.back() <= 0xDBFF) text.pop_back();
  }
  return text;
}

WifiQrDialog::WifiQrDialog(std::u16string title)
    : title_(std::move(title)),
      font16_(GetFont("font:16:normal")),
      gdiplusFont16Bold_(GetGdiplusFont("font:gdiplus:16:bold")),
      font22Bold_(GetFont("font:22:bold")),
      font17_(GetFont("font:17:normal")) {}

// Done in the body, before any member is destroyed, because messages sent during the destruction
// may still need the members.
WifiQrDialog::~WifiQrDialog() { DestroyWindow(); }

// The template size is only a start, since PlaceCentred sets the real one. Negative results pass
// through and all others become 0: -1 stays -1, 5 gives 0.
int WifiQrDialog::Run(win::WindowHandle parent) {
  const int result = RunModal(parent, gfx::Rect::FromSize(win::kDialogTemplateSize));
  return result < 0 ? result : 0;
}

bool WifiQrDialog::ProcessMessage(const win::Message& m, win::Result& result) {
  switch (m.id) {
    case win::Msg::InitDialog: return win::Handled(result, OnInitDialog());
    case win::Msg::Paint: Paint(); return win::Handled(result, 0);
    case win::Msg::LButtonDown: DragBySurface(Handle(), m); return win::Handled(result, 0);
    case win::Msg::Command:
      // Both close controls share this exit; other commands are left unhandled.
      if (m.CommandId() != kCloseImageId && m.CommandId() != kCloseButtonId) return false;
      EndDialog(0);
      return win::Handled(result, 0);
    case win::Msg::Notify:
      // The link data is read only once the id, a non-null record and the Click code are
      // confirmed. Other notifications are left unhandled.
      if ((static_cast<int>(m.wParam) != kDownloadLinkId && static_cast<int>(m.wParam) != kHelpLinkId) ||
          m.Notification() == nullptr || m.Notification()->code != win::Notification::Click) {
        return false;
      }
      OpenLink(*m.Link());
      return win::Handled(result, 0);
    case win::Msg::CtlColorStatic:
    case win::Msg::CtlColorButton: return win::Handled(result, ControlColours(m.AsWindow(), *m.Colours()));
    case win::Msg::Close:
      // Every way out of the dialog gives 0.
      EndDialog(0);
      return win::Handled(result, 0);
  }
  return false;
}

// What `data` points to depends on the event, so it is cast only inside the case that knows its
// type. Other events are ignored.
void WifiQrDialog::Update(void* data, std::int32_t event) {
  switch (event) {
    case kEventWifiCode: OnWifiCode(static_cast<const WifiCodeUpdate*>(data)); break;
    case kEventWifiConnected: EndDialog(0); break;
  }
}

void WifiQrDialog::OnWifiCode(const WifiCodeUpdate* update) {
  // The panel forwards a null record as it came; there is no code in it to show.
  if (update == nullptr) return;
  address_ = ReadHostString(update->address);
  number_ = update->number;
  // The old bitmap goes before the new one is made, so the two are never held together. If making
  // it fails, the pointer stays null and the square is painted empty.
  qrImage_.reset();
  qrImage_ = MakeQrImage(address_, number_);
  WifiDialogLayout();
  // A code can come before the window exists; OnInitDialog then lays out from the stored address.
  // No erase is needed, because PaintContent fills the whole client area.
  if (IsWindow()) Invalidate(false);
}

// The order matters: the layout needs the final window size, the created links, the firewall
// picture and the scan text, so all of these come before it.
win::Result WifiQrDialog::OnInitDialog() {
  PlaceCentred();
  SetWindowText(title_);
  // Set before CreateButtons, which gives this colour to the close image.
  titleColour_ = GetGdiColour("color:title:background");
  CreateButtons();
  CreateLinks();
  firewallPicture_ = TableImage("connect\\wifi-connect-firewall-block.png");
  heading_ = Translate("Connect via Wi-Fi");
  scan_ = Translate("Wirelessly connect by scanning the left QR code");
  WifiDialogLayout();

  // Read after PlaceCentred has sized the window. The region is set only here, so code that
  // resizes the dialog later would have to set it again.
  const gfx::Rect client = GetClientRect();
  win::SetWindowRegion(Handle(), win::Region::RoundRect(
                                     gfx::Rect{0, 0, client.Right() + Scaled(1), client.Bottom() + Scaled(1)},
                                     Scaled(5), Scaled(5)));
  return 1;
}

// Centred over the top-level window at the end of the chain of parents (for children) and owners.
void WifiQrDialog::PlaceCentred() {
  const int width = Scaled(800);
  const int height = Scaled(600);
  // The walk starts at the dialog itself, so with no parent or owner it is centred over its own
  // present rectangle.
  win::WindowHandle over = Handle();
  for (;;) {
    const bool child = (win::GetStyle(over) & win::Style::Child) != 0;
    win::WindowHandle next = child ? win::GetParent(over) : win::GetOwner(over);
    if (next == nullptr) break;
    over = next;
  }
  // At scale 1, a window at x = 100 and 1000 wide puts the dialog at 100 + (1000 - 800) / 2 = 200.
  // One narrower than the dialog gives a negative offset, so the dialog overhangs it on both
  // sides.
  const gfx::Rect outer = win::GetWindowRect(over);
  MoveWindow(
      gfx::Rect{outer.x + (outer.width - width) / 2, outer.y + (outer.height - height) / 2, width, height},
      false);
  ShowWindow(true);
}

void WifiQrDialog::CreateButtons() {
  const gfx::Colour normal = GetGdiColour("color:common:button:normal");
  const gfx::Colour pressed = GetGdiColour("color:common:button:pressed");

  closeImage_.SetDpiScale(g_dpiScale);
  closeImage_.CreateButton(Handle(), kCloseImageId);
  // Negative positions count from the right and bottom edges; the distances scale as every length does.
  closeImage_.Init(TableImage("common\\close-normal.png"), -Scaled(6), Scaled(6),
                   TableImage("common\\close-pressed.png"));
  // The button starts inside the title band, which PaintContent fills with the same colour.
  closeImage_.SetBkgColor(titleColour_);

  closeButton_.SetDpiScale(g_dpiScale);
  closeButton_.CreateButton(Handle(), gdiplusFont16Bold_, kCloseButtonId);
  closeButton_.SetHMargin(Scaled(20));
  closeButton_.SetVMargin(Scaled(6));
  closeButton_.SetRadio(false);
  closeButton_.Init(-Scaled(20), -Scaled(20), Translate("Close"), normal, kWhite, pressed, kWhite);
}

// The links are created hidden at the origin; the layout moves them under the step texts and shows them.
void WifiQrDialog::CreateLinks() {
  // The install address is the target of the help link; the download link uses the other one and
  // shows it as its own text.
  const std::u16string installUrl = WideUrl("url:install:apk");
  const std::u16string downloadUrl = WideUrl("url:apk_url");

  downloadLink_.Create(Handle(), gfx::Rect{}, LinkMarkup(downloadUrl, downloadUrl), win::Style::Child, 0,
                       kDownloadLinkId);
  downloadLink_.SetFont(font16_, true);
  // Measured with the font just given to the link, because the layout sizes the control from this
  // value alone.
  downloadLinkSize_ = view::Utils::GetTextExtent(downloadUrl, font16_);

  const std::u16string helpText = Translate("Failed to download the App?");
  helpLink_.Create(Handle(), gfx::Rect{}, LinkMarkup(installUrl, helpText), win::Style::Child, 0,
                   kHelpLinkId);
  helpLink_.SetFont(font16_, true);
  helpLinkSize_ = view::Utils::GetTextExtent(helpText, font16_);
}

// Works from top to bottom, each part hanging from the one above: a longer hint pushes the
// picture, the scan text, both steps and their links down.
void WifiQrDialog::WifiDialogLayout() {
  const gfx::Rect client = GetClientRect();
  const int right = client.Right() - Scaled(20);

  qrSide_ = Scaled(180);
  qrSquare_ = gfx::Rect{Scaled(40), Scaled(80), qrSide_, qrSide_};

  // Only the height of this sample is used; the width is that of the square above.
  const int ipHeight = view::Utils::GetTextExtent(u"IP: ", font17_).height;
  addressRect_ = gfx::Rect{qrSquare_.x, qrSquare_.Bottom() + Scaled(20), qrSquare_.width, ipHeight};

  hint_ = FormatHint(Translate(kHintSource), NetworkText(address_));
  // At scale 1 and a client width of 800, the square ends at 40 + 180 = 220, the hint starts at
  // 240 and `right` is 780, which leaves 540 for the text.
  const int hintLeft = qrSquare_.Right() + Scaled(20);
  const int hintWidth = right - hintLeft;
  // The wrapping width is kept at 1 or more, since a narrow or empty client area makes the
  // difference zero or negative.
  const int hintHeight = view::Utils::GetTextExtent(hint_, font22Bold_, std::max(hintWidth, 1)).height;
  hintRect_ = gfx::Rect{hintLeft, qrSquare_.y, hintWidth, hintHeight};

  // A missing picture counts as 0 x 0.
  const int pictureWidth = firewallPicture_ != nullptr ? TimesScale(firewallPicture_->Width()) : 0;
  const int pictureHeight = firewallPicture_ != nullptr ? TimesScale(firewallPicture_->Height()) : 0;
  // Centred under the hint: a picture 400 wide below a hint at 240 and 540 wide starts at 240 + 70
  // = 310.
  pictureRect_ = gfx::Rect{hintRect_.x + (hintRect_.width - pictureWidth) / 2,
                           hintRect_.Bottom() + Scaled(30), pictureWidth, pictureHeight};

  // The same space as the hint has, 780 - 20 - 220 = 540, but the rectangle takes the measured
  // width, not the available one.
  const int scanWidth = right - Scaled(20) - qrSquare_.Right();
  const gfx::Size scanSize = view::Utils::GetTextExtent(scan_, font22Bold_, std::max(scanWidth, 1));
  scanRect_ = gfx::Rect{qrSquare_.Right() + Scaled(20), pictureRect_.Bottom() + Scaled(20), scanSize.width,
                        scanSize.height};

  // Both badges are placed from the scan text. At scale 1 the first covers 40 to 59 below it and
  // the second starts at 86, leaving 27 pixels between them, where the download link goes.
  step1Circle_ = gfx::Rect{scanRect_.x, scanRect_.Bottom() + Scaled(40), Scaled(19), Scaled(19)};
  step2Circle_ = gfx::Rect{scanRect_.x, scanRect_.Bottom() + Scaled(86), Scaled(19), Scaled(19)};

  // The links do not exist yet when a code comes before InitDialog. Their fixed left edge of 270
  // matches the step texts at scale 1, which start at 240 + 19 + 10 = 269.
  if (downloadLink_.IsWindow()) {
    downloadLink_.MoveWindow(
        gfx::Rect::FromOriginSize({Scaled(270), step1Circle_.Bottom() + Scaled(4)}, downloadLinkSize_));
    downloadLink_.ShowWindow(true);
  }
  if (helpLink_.IsWindow()) {
    helpLink_.MoveWindow(
        gfx::Rect::FromOriginSize({Scaled(270), step2Circle_.Bottom() + Scaled(4)}, helpLinkSize_));
    helpLink_.ShowWindow(true);
  }
}

void WifiQrDialog::Paint() {
  win::PaintScope paint(Handle());
  const gfx::Rect client = paint.ClientRect();
  PaintContent(paint.Canvas(), client);
}

void WifiQrDialog::PaintContent(gfx::Canvas& canvas, const gfx::Rect& client) {
  // Items hold plain pointers to images, and the QR bitmap may have been replaced since the last
  // paint, so the list is rebuilt each time and must not be used between paints.
  drawList_.clear();
  const int line = Scaled(1);
  const gfx::Pen greyPen{kGrey, static_cast<double>(line)};
  canvas.DrawRectangle(client, greyPen, kWhite);
  // The band lies inside the border: one line is left free at the left, right and top, so a client
  // 800 wide gets a band of 798 at scale 1.
  canvas.FillRect(gfx::Rect{client.x + line, client.y + line, client.width - 2 * line, Scaled(26)},
                  titleColour_);

  const int right = client.Right() - Scaled(20);
  view::Utils::DrawTextInRect(canvas, heading_ + u"...", font22Bold_, kGrey,
                              gfx::Rect::FromLTRB(Scaled(40), Scaled(50), right, client.Bottom()));

  canvas.DrawRectangle(qrSquare_, greyPen, kWhite);
  view::Utils::DrawTextCenter(canvas, u"IP: " + address_, font17_, kGrey, addressRect_);
  if (qrImage_ != nullptr) {
    // A symbol of 25 modules is (25 + 8) * 3 = 99 pixels wide; at scale 1 it starts (180 - 99) / 2
    // = 40 pixels into the square.
    const int width = TimesScale(qrImage_->Width());
    const int height = TimesScale(qrImage_->Height());
    drawList_.push_back(DrawItem{qrImage_.get(), qrSquare_.x + (qrSquare_.width - width) / 2,
                                 qrSquare_.y + (qrSquare_.height - height) / 2, width, height});
  }

  view::Utils::DrawTextInRect(canvas, hint_, font22Bold_, kGrey, hintRect_);
  if (firewallPicture_ != nullptr) {
    drawList_.push_back(
        DrawItem{firewallPicture_, pictureRect_.x, pictureRect_.y, pictureRect_.width, pictureRect_.height});
  }
  view::Utils::DrawTextInRect(canvas, scan_, font22Bold_, kBlack, scanRect_);

  // Badges, digits and step texts: the rectangles derived here are for this paint only.
  canvas.SetAntialias(true);
  canvas.FillEllipse(step1Circle_, kStepBlue);
  canvas.FillEllipse(step2Circle_, kStepBlue);
  view::Utils::DrawTextInRect(canvas, u"1", font17_, kWhite, step1Circle_.Offset(Scaled(6), Scaled(2)));
  view::Utils::DrawTextInRect(canvas, u"2", font17_, kWhite, step2Circle_.Offset(Scaled(6), Scaled(2)));
  view::Utils::DrawTextInRect(
      canvas, Translate("Download App via browser on your phone:"), font17_, kGrey,
      gfx::Rect::FromLTRB(step1Circle_.Right() + Scaled(10), step1Circle_.y + Scaled(2), right,
                          step1Circle_.Bottom() + Scaled(34)));
  view::Utils::DrawTextInRect(
      canvas, Translate("Launch the app and scan QR code."), font17_, kGrey,
      gfx::Rect::FromLTRB(step2Circle_.Right() + Scaled(10), step2Circle_.y + Scaled(2), right,
                          step2Circle_.Bottom() + Scaled(40)));

  // Pictures come last, so the QR image lies over the white square filled earlier.
  for (const DrawItem& item : drawList_) {
    view::Utils::DrawImage(canvas, item.image, gfx::Rect{item.x, item.y, item.width, item.height});
  }
}

void WifiQrDialog::OpenLink(const win::LinkNotify& link) {
  char* converted = ZEVUtilityString::ConvertUnicodeToUtf8(link.url.c_str());
  // Text that cannot be converted opens nothing.
  if (converted == nullptr) return;
  const std::string target = converted;
  ZEVUtilityString::Free(converted);
  // A target without a scheme is a host and path of the web.
  const std::string url = target.starts_with("http") ? target : "https://" + target;
  ZEVUtilityApp::OpenUrl(url.c_str());
}

// The links sit on white; every other control shows the dialog through.
const win::Brush* WifiQrDialog::ControlColours(win::WindowHandle control,
                                               win::ControlColours& colours) const {
  // White matches the fill that PaintContent puts behind the links.
  if (control == downloadLink_.Handle() || control == helpLink_.Handle()) {
    return OnWhite(colours);
  }
  return Transparent(colours);
}

}  // namespace tarvel
