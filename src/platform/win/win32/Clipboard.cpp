// The desktop's clipboard is the system's: OpenClipboard, EmptyClipboard and
// SetClipboardData(CF_UNICODETEXT) with a GMEM_MOVEABLE block; each failure answers user32's
// GetLastError.

#include "win/win32/WindowTable.h"

#include <cstring>

#include "win/Clipboard.h"
#include "win/detail/SystemClipboard.h"

namespace win::detail {

namespace {

// The reason user32 gave, or `fallback` when it gave none.
std::uint32_t SystemError(std::uint32_t fallback) {
  const DWORD error = ::GetLastError();
  return error != 0 ? static_cast<std::uint32_t>(error) : fallback;
}

}  // namespace

std::uint32_t DesktopOpenClipboard(WindowHandle owner) {
  ::SetLastError(0);
  return ::OpenClipboard(ToHwnd(owner)) ? 0 : SystemError(ClipboardError::AccessDenied);
}

std::uint32_t DesktopCloseClipboard() {
  ::SetLastError(0);
  return ::CloseClipboard() ? 0 : SystemError(ClipboardError::NotOpen);
}

std::uint32_t DesktopEmptyClipboard() {
  ::SetLastError(0);
  return ::EmptyClipboard() ? 0 : SystemError(ClipboardError::NotOpen);
}

std::uint32_t DesktopSetClipboardText(std::u16string_view text) {
  const std::size_t bytes = (text.size() + 1) * sizeof(char16_t);
  HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, bytes);
  if (block == nullptr) return SystemError(ClipboardError::OutOfMemory);
  void* at = ::GlobalLock(block);
  if (at == nullptr) {
    const std::uint32_t error = SystemError(ClipboardError::OutOfMemory);
    ::GlobalFree(block);
    return error;
  }
  std::memcpy(at, text.data(), text.size() * sizeof(char16_t));
  static_cast<char16_t*>(at)[text.size()] = u'\0';
  ::GlobalUnlock(block);
  ::SetLastError(0);
  if (::SetClipboardData(CF_UNICODETEXT, block) == nullptr) {
    const std::uint32_t error = SystemError(ClipboardError::NotAvailable);
    ::GlobalFree(block);  // still ours: the clipboard did not take it
    return error;
  }
  return 0;
}

// Any thread: the system's text when the clipboard can be opened now (empty when it holds none);
// while it is held open, the text we set last is the answer.
std::optional<std::u16string> DesktopClipboardText() {
  if (!::OpenClipboard(nullptr)) return std::nullopt;
  std::u16string text;
  if (HANDLE data = ::GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* chars = static_cast<const char16_t*>(::GlobalLock(data))) {
      text = chars;
      ::GlobalUnlock(data);
    }
  }
  ::CloseClipboard();
  return text;
}

}  // namespace win::detail
