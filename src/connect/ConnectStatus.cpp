// The rules by which a connection status moves the connection window.

#include <algorithm>
#include <array>
#include <cstdlib>

#include "basic/GetFormatSizeFromBytes.h"
#include "connect/ConnectLayout.h"
#include "connect/ConnectWindow.h"
#include "connect/ConnectWindowParts.h"
#include "module/Commands.h"
#include "module/DeviceInfo.h"
#include "module/HostAbi.h"
#include "module/Module.h"
#include "permission/PermissionFlow.h"

namespace tarvel {
namespace {

// Lower codes count as not yet connected: one arriving while the device manager is open triggers a
// disconnect.
constexpr std::int32_t kConnectedCode = 23;

float Clamp(double percent) { return static_cast<float>(std::clamp(percent, 0.0, 100.0)); }

// done x 100 / total in integers; counts too large for that product fall back to floating point.
float DownloadPercent(std::int64_t done, std::int64_t total) {
  std::int64_t scaled = 0;
  // Multiplying before dividing keeps the precision: 1 of 3 bytes gives 100 / 3 = 33, where 1 / 3
  // first would give 0. The caller must have ruled out a total of zero.
  if (__builtin_mul_overflow(done, std::int64_t{100}, &scaled)) {
    return Clamp(static_cast<double>(done) / static_cast<double>(total) * 100.0);
  }
  return Clamp(static_cast<double>(scaled / total));
}

std::u16string FormatSize(std::int64_t bytes) {
  // The returned buffer belongs to this function, so it is copied and then freed; null yields an
  // empty string.
  char16_t* text = GetFormatSizeFromBytes(bytes);
  if (text == nullptr) return {};
  std::u16string copy(text);
  std::free(text);
  return copy;
}

}  // namespace

ConnectSection ConnectWindow::SectionOfStatus(std::int32_t code) const {
  // When present, the map replaces the built-in table entirely. Its values are cast unchecked;
  // SetSection ignores those that are no section.
  if (statusSections_ != nullptr) {
    const auto found = statusSections_->find(code);
    if (found == statusSections_->end()) return Home;
    return static_cast<ConnectSection>(found->second);
  }
  if (code < 0 || code >= static_cast<std::int32_t>(kSectionOfStatus.size())) return Home;
  return kSectionOfStatus[static_cast<std::size_t>(code)];
}

void ConnectWindow::ApplyConnectionStatus(const CommandRequest& record) {
  const std::int32_t code = record.statusCode;

  // A record without device information keeps what the earlier statuses told.
  if (record.data != nullptr) {
    // Must precede ApplyPercentages and StartPermissionCheck, which both use deviceId_.
    const DeviceInfoView info(static_cast<const DeviceInfo*>(record.data));
    deviceId_ = info.DeviceId();
    vendorKey_ = info.VendorKey();
  }

  // Tested while section_ still holds the old section, since the switch below replaces it.
  if (section_ == DeviceManager && code < kConnectedCode) {
    CommandRequest disconnect = NewRequest(command::kDeviceDisconnect);
    disconnect.integer = 1;
    disconnect.window = Handle();
    SendCommand(disconnect);
  }

  const float oldHeaderPercent = headerPercent_;
  const std::array<std::uint8_t, 3> oldSteps{steps_[0], steps_[1], steps_[2]};
  // Taken before anything changes, so that InvalidateStatusChanges can compare old with new. The
  // status text can be moved out because the next statement assigns it again; sizeText_ is copied
  // because many codes leave it as it is.
  const StatusShown before{statusPercent_, std::move(statusText_), sizeText_, SizeTextWidth()};

  statusText_ = record.wideText != nullptr ? std::u16string(record.wideText) : std::u16string();

  // Codes outside 0 to 23 match no branch and leave the steps unchanged.
  if (code == 0) {
    steps_[0] = steps_[1] = steps_[2] = 0;
  } else if (code >= 1 && code <= 18) {
    steps_[0] = 1, steps_[1] = 0, steps_[2] = 0;
  } else if (code >= 19 && code <= 22) {
    steps_[0] = 1, steps_[1] = 1, steps_[2] = 0;
  } else if (code == kConnectedCode) {
    steps_[0] = steps_[1] = steps_[2] = 1;
  }

  ApplyPercentages(record, code);
  // Only what changed of the header: the step icons reach above and below the bar.
  if (oldSteps != std::array<std::uint8_t, 3>{steps_[0], steps_[1], steps_[2]}) {
    InvalidateRect(HeaderStepsArea(), true);
  } else if (headerPercent_ != oldHeaderPercent) {
    InvalidateRect(HeaderBarArea(), true);
  }

  const ConnectSection next = SectionOfStatus(code);
  // A status that keeps the section repaints only the parts of the status area it changed (a driver
  // download reports many times a second); one that changes it repaints the whole status area.
  const bool keepsSection = next == section_;
  // Called after SetSection, so StatusArea is computed for the new section, while keepsSection
  // still tells whether the section changed.
  const auto repaintStatusArea = [&] {
    if (keepsSection) {
      InvalidateStatusChanges(before);
    } else {
      InvalidateRect(StatusArea(), true);
    }
  };
  switch (next) {
    case Connecting:
      if (keepsSection) {
        repaintStatusArea();  // the animation keeps running
      } else {
        // Entering the section invalidates the whole window, so no separate status repaint is
        // needed.
        SetSection(Connecting);
      }
      break;
    case DriverInstallFailed: {
      // The text is copied before its buffer is freed. This happens on a repeated status too,
      // where SetSection returns early.
      const auto* text = static_cast<const char16_t*>(record.pointer);
      copyText_ = text != nullptr ? std::u16string(text) : std::u16string();
      std::free(record.pointer);  // the sender's allocation, handed over with the status
      SetSection(DriverInstallFailed);
      repaintStatusArea();
      break;
    }
    case ConnectFailed:
      SetSection(ConnectFailed);
      Invalidate();
      break;
    case Connected:
      // ConnectedHandler moves straight on to DeviceManager, so section_ is already DeviceManager
      // when this returns.
      SetSection(Connected);
      InvalidateRect(StatusArea(), true);
      StartPermissionCheck(controls_->permission, deviceId_);
      break;
    default:
      SetSection(next);
      repaintStatusArea();
      break;
  }
}

void ConnectWindow::InvalidateStatusChanges(const StatusShown& before) {
  const gfx::Rect bar = StatusBarRect();
  if (bar.IsEmpty()) return;
  // Compares the filled rectangles, not the percentages, so progress too small to move the fill
  // repaints nothing.
  if (StatusBarFill(bar, before.percent) != StatusBarFill(bar, statusPercent_)) InvalidateRect(bar, true);
  const bool sizeShown = ShowsSizeText();
  const StatusLine was = LayoutStatusLine(bar, sizeShown ? before.sizeTextWidth : 0);
  const StatusLine is = LayoutStatusLine(bar, sizeShown ? SizeTextWidth() : 0);
  // A wider size text narrows the status text's box, so the box can change while the words stay
  // the same. The union also erases what the old text covered.
  if (before.statusText != statusText_ || was.statusText != is.statusText) {
    InvalidateRect(was.statusText.Union(is.statusText), true);
  }
  if (sizeShown && (before.sizeText != sizeText_ || was.sizeText != is.sizeText)) {
    InvalidateRect(was.sizeText.Union(is.sizeText), true);
  }
}

void ConnectWindow::ApplyPercentages(const CommandRequest& record, std::int32_t code) {
  auto setBoth = [this](double percent) { headerPercent_ = statusPercent_ = Clamp(percent); };
  switch (code) {
    case 7:
      std::free(const_cast<char*>(record.text));  // allocated by the sender for this status only
      return;
    case 9: {
      const std::int64_t total = record.totalBytes;
      const std::int64_t done = record.doneBytes;
      // Without a usable total the previous percentage and size text stay, and DownloadPercent
      // never divides by zero.
      if (total <= 0) return;
      // Only the status bar follows the download; the header keeps its percentage.
      statusPercent_ = DownloadPercent(done, total);
      sizeText_ = FormatSize(done) + u"/" + FormatSize(total);
      return;
    }
    case 12: sizeText_.clear(); return;
    case 19: {
      setBoth(50);
      CommandRequest toApp = NewRequest(command::kUsbConnectToApp);
      toApp.wideText = deviceId_.c_str();
      SendCommand(toApp);
      return;
    }
    default: break;
  }
  if (code >= 0 && code <= 18) {
    // Spreads the early codes over the first half: code 18 gives 900 / 19, about 47.4, just short
    // of the 50 set by code 19.
    setBoth(code * 50.0 / 19.0);
  } else if (code >= 20 && code <= 22) {
    const auto a = static_cast<std::int32_t>(record.integer & 0xFFFFFFFF);
    // Advances through the second half with both the reported value and the code: value 5 with
    // code 20 gives 50 + 100 * 50 / 276, about 68.1. The product is formed in double, so it cannot
    // overflow an integer, and Clamp caps the result at 100.
    setBoth(50.0 + (static_cast<double>(a) * code) * 50.0 / 276.0);
  } else if (code >= kConnectedCode) {
    // Negative codes reach no branch and keep both percentages.
    setBoth(100);
  }
}

}  // namespace tarvel
