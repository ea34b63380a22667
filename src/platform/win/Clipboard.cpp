// The stand-in's desktop clipboard: the screen's back end takes the text (the X11 back end offers it to
// other programs as the CLIPBOARD selection); headless, the text stays in the process.

#include "win/Clipboard.h"
#include "win/Screen.h"
#include "win/detail/SystemClipboard.h"

namespace win::detail {

namespace {

std::uint32_t Offer(std::u16string_view text) {
  Backend* backend = Screen::Get().GetBackend();
  return backend != nullptr && !backend->OfferClipboardText(text) ? ClipboardError::NotAvailable : 0;
}

}  // namespace

std::uint32_t DesktopOpenClipboard(WindowHandle) { return 0; }
std::uint32_t DesktopCloseClipboard() { return 0; }
std::uint32_t DesktopEmptyClipboard() { return Offer(std::u16string_view()); }
std::uint32_t DesktopSetClipboardText(std::u16string_view text) { return Offer(text); }
std::optional<std::u16string> DesktopClipboardText() { return std::nullopt; }

}  // namespace win::detail
