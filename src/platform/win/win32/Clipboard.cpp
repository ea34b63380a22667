// The clipboard is the system's: OpenClipboard, EmptyClipboard and SetClipboardData(CF_UNICODETEXT)
// with a GMEM_MOVEABLE block; each failure answers user32's GetLastError.

#include "win/win32/WindowTable.h"

#include <cstring>
#include <mutex>
#include <optional>

#include "process/ProcessShared.h"
#include "win/Clipboard.h"
#include "win/detail/ThreadAffinity.h"

namespace win {

namespace {

struct Store {
  std::mutex mutex;
  std::u16string lastSet;  // what we set last: the answer while the clipboard is held open
  bool open = false;        // opened by us (window thread)
  WindowHandle openFor = nullptr;
  std::optional<std::uint32_t> failOpen, failEmpty, failSetText;
};

// One per process: the clipboard is the system's, whichever copy of the platform opened it.
Store& TheStore() { return process::Shared<Store>(process::Slot::Clipboard); }

thread_local std::uint32_t t_lastError = 0;

bool Fail(std::uint32_t error) {
  t_lastError = error;
  return false;
}

// The reason user32 gave, or `fallback` when it gave none.
bool FailWithSystemError(std::uint32_t fallback) {
  const DWORD error = ::GetLastError();
  return Fail(error != 0 ? static_cast<std::uint32_t>(error) : fallback);
}

std::optional<std::uint32_t> Take(std::optional<std::uint32_t>& planned) {
  std::optional<std::uint32_t> error = planned;
  planned.reset();
  return error;
}

}  // namespace

bool OpenClipboard(WindowHandle owner) {
  if (!detail::OnWindowThread("OpenClipboard")) return Fail(ClipboardError::AccessDenied);
  Store& store = TheStore();
  if (auto error = Take(store.failOpen)) return Fail(*error);
  if (store.open && store.openFor == owner) return true;  // as user32: the same window may open it again
  ::SetLastError(0);
  if (!::OpenClipboard(ToHwnd(owner))) return FailWithSystemError(ClipboardError::AccessDenied);
  store.open = true;
  store.openFor = owner;
  return true;
}

bool CloseClipboard() {
  if (!detail::OnWindowThread("CloseClipboard")) return Fail(ClipboardError::AccessDenied);
  Store& store = TheStore();
  ::SetLastError(0);
  if (!::CloseClipboard()) return FailWithSystemError(ClipboardError::NotOpen);
  store.open = false;
  store.openFor = nullptr;
  return true;
}

bool EmptyClipboard() {
  if (!detail::OnWindowThread("EmptyClipboard")) return Fail(ClipboardError::AccessDenied);
  Store& store = TheStore();
  if (!store.open) return Fail(ClipboardError::NotOpen);
  if (auto error = Take(store.failEmpty)) return Fail(*error);
  ::SetLastError(0);
  if (!::EmptyClipboard()) return FailWithSystemError(ClipboardError::NotOpen);
  std::lock_guard lock(store.mutex);
  store.lastSet.clear();
  return true;
}

bool SetClipboardText(std::u16string_view text) {
  if (!detail::OnWindowThread("SetClipboardText")) return Fail(ClipboardError::AccessDenied);
  Store& store = TheStore();
  if (!store.open) return Fail(ClipboardError::NotOpen);
  if (auto error = Take(store.failSetText)) return Fail(*error);
  const std::size_t bytes = (text.size() + 1) * sizeof(char16_t);
  HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, bytes);
  if (block == nullptr) return FailWithSystemError(ClipboardError::OutOfMemory);
  void* at = ::GlobalLock(block);
  if (at == nullptr) {
    ::GlobalFree(block);
    return FailWithSystemError(ClipboardError::OutOfMemory);
  }
  std::memcpy(at, text.data(), text.size() * sizeof(char16_t));
  static_cast<char16_t*>(at)[text.size()] = u'\0';
  ::GlobalUnlock(block);
  ::SetLastError(0);
  if (::SetClipboardData(CF_UNICODETEXT, block) == nullptr) {
    const bool failed = FailWithSystemError(ClipboardError::NotAvailable);
    ::GlobalFree(block);  // still ours: the clipboard did not take it
    return failed;
  }
  std::lock_guard lock(store.mutex);
  store.lastSet = std::u16string(text);
  return true;
}

// Any thread: the system's text when the clipboard can be opened now, else the text we set last.
std::u16string GetClipboardText() {
  Store& store = TheStore();
  if (::OpenClipboard(nullptr)) {
    std::u16string text;
    bool read = false;
    if (HANDLE data = ::GetClipboardData(CF_UNICODETEXT)) {
      if (const auto* chars = static_cast<const char16_t*>(::GlobalLock(data))) {
        text = chars;
        read = true;
        ::GlobalUnlock(data);
      }
    }
    ::CloseClipboard();
    if (read) return text;
    return {};
  }
  std::lock_guard lock(store.mutex);
  return store.lastSet;
}

std::uint32_t GetLastError() { return t_lastError; }

void FailNextClipboardCall(ClipboardStep step, std::uint32_t error) {
  if (!detail::OnWindowThread("FailNextClipboardCall")) return;
  Store& store = TheStore();
  switch (step) {
    case ClipboardStep::Open: store.failOpen = error; break;
    case ClipboardStep::Empty: store.failEmpty = error; break;
    case ClipboardStep::SetText: store.failSetText = error; break;
  }
}

namespace w32 {

void ClipboardWindowGoing(WindowHandle window) {
  Store& store = TheStore();
  if (store.open && store.openFor == window && window != nullptr) CloseClipboard();
}

}  // namespace w32

}  // namespace win
