#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "gfx/Bitmap.h"
#include "gfx/Colour.h"
#include "gfx/Font.h"
#include "gfx/Rect.h"
#include "module/HostAbi.h"
#include "module/ZEVObserver.h"
#include "module/ZEVSubject.h"
#include "view/ImgButton.h"
#include "view/LinkControl.h"
#include "view/SwitchButton.h"
#include "win/Dialog.h"

namespace tarvel {

// An image collected during one paint and drawn at its end, in collection order.
struct DrawItem {
  const gfx::Bitmap* image = nullptr;  // not owned
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
};

// The network of an address for the hint: the part after the last "." becomes "X" (192.168.1.23 gives
// 192.168.1.X); an address without "." stays whole.
std::u16string NetworkText(std::u16string_view address);

// The translated hint with the network in place of its "%s", within the 260 characters (terminating
// zero included) of the host's formatting buffer. Only "%s" and "%%" are formatting: a translation
// cannot make the formatter read arguments that are not there.
std::u16string FormatHint(std::u16string_view format, std::u16string_view network);

// The modal dialog through which the user connects a phone by Wi-Fi: a QR code for the phone app to
// scan, the computer's address, two numbered steps with links, the same-network hint with a picture of
// the firewall prompt, and two ways to close.
//
// The device panel runs it (see docs/wifi.md):
//   WifiQrDialog dialog(title);       // the wide text the host answered to PRESS_WIFI_BUTTON
//   Attach(&dialog);                  // the panel's ZEVSubject: events 0 and 1 reach Update
//   dialog.Run(Handle());             // modal over the panel window; returns 0
//   Detach(&dialog);
class WifiQrDialog : public win::Dialog, public ZEVSubject, public ZEVObserver {
 public:
  // Our empty dialog template (win::kDialogTemplateSize); the dialog sizes itself when it initialises.
  static constexpr int kTemplateId = 101;
  static constexpr int kCloseImageId = 4007;
  static constexpr int kCloseButtonId = 4009;
  static constexpr int kDownloadLinkId = 4010;
  static constexpr int kHelpLinkId = 4011;
  // Observer events from the device panel.
  static constexpr std::int32_t kEventWifiCode = 0;       // data: the host's WifiCodeUpdate
  static constexpr std::int32_t kEventWifiConnected = 1;  // data: none

  explicit WifiQrDialog(std::u16string title);
  ~WifiQrDialog() override;

  // Runs the dialog modally over `parent` until a close button or event 1 ends it. The result is 0
  // (-1 only when the window could not be created).
  int Run(win::WindowHandle parent);

  // Event 0: a new code (address and number); event 1: the phone has connected, the dialog ends.
  // Other events are ignored.
  void Update(void* data, std::int32_t event) override;

  // What the dialog shows, for the host's checks and the tests.
  const gfx::Bitmap* QrImage() const { return qrImage_.get(); }
  const std::u16string& Address() const { return address_; }
  std::int32_t Number() const { return number_; }
  const std::u16string& HintText() const { return hint_; }
  const gfx::Rect& QrSquare() const { return qrSquare_; }
  const gfx::Rect& AddressRect() const { return addressRect_; }
  const gfx::Rect& HintRect() const { return hintRect_; }
  const gfx::Rect& PictureRect() const { return pictureRect_; }
  const gfx::Rect& ScanRect() const { return scanRect_; }
  const gfx::Rect& Step1Circle() const { return step1Circle_; }
  const gfx::Rect& Step2Circle() const { return step2Circle_; }
  const std::vector<DrawItem>& DrawList() const { return drawList_; }
  const view::LinkControl& DownloadLink() const { return downloadLink_; }
  const view::LinkControl& HelpLink() const { return helpLink_; }

 protected:
  bool ProcessMessage(const win::Message& m, win::Result& result) override;

 private:
  win::Result OnInitDialog();
  void PlaceCentred();
  void CreateButtons();
  void CreateLinks();
  void WifiDialogLayout();
  void Paint();
  void PaintContent(gfx::Canvas& canvas, const gfx::Rect& client);
  void OpenLink(const win::LinkNotify& link);
  const win::Brush* ControlColours(win::WindowHandle control, win::ControlColours& colours) const;
  void OnWifiCode(const WifiCodeUpdate* update);

  view::ImgButton closeImage_;
  view::SwitchButton closeButton_;
  std::u16string title_;
  const gfx::Font* font16_ = nullptr;
  const gfx::Font* gdiplusFont16Bold_ = nullptr;
  const gfx::Font* font22Bold_ = nullptr;
  const gfx::Font* font17_ = nullptr;
  gfx::Colour titleColour_;
  std::unique_ptr<gfx::Bitmap> qrImage_;
  const gfx::Bitmap* firewallPicture_ = nullptr;  // the host's
  std::u16string address_;
  std::int32_t number_ = 0;
  view::LinkControl downloadLink_;
  gfx::Size downloadLinkSize_;
  view::LinkControl helpLink_;
  gfx::Size helpLinkSize_;
  std::u16string heading_;
  gfx::Rect qrSquare_;
  int qrSide_ = 0;
  gfx::Rect addressRect_;
  std::u16string hint_;
  gfx::Rect hintRect_;
  gfx::Rect pictureRect_;
  std::u16string scan_;
  gfx::Rect scanRect_;
  gfx::Rect step1Circle_;
  gfx::Rect step2Circle_;
  std::vector<DrawItem> drawList_;
};

}  // namespace tarvel
