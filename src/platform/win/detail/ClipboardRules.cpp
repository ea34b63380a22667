// The clipboard's calls and failures as Win32 has them, for every back end: one window holds it open at
// a time, the calls between Open and Close need it open, a failure leaves its reason for GetLastError
// (a success leaves the last error alone), and tests can make a step fail once. The desktop itself is
// the back end's (detail/SystemClipboard.h).

#include <mutex>
#include <optional>

#include "process/ProcessShared.h"
#include "win/Clipboard.h"
#include "win/detail/ClipboardOwner.h"
#include "win/detail/SystemClipboard.h"
#include "win/detail/ThreadAffinity.h"

namespace win {

namespace {

struct Store {
  std::mutex mutex;     // the text: GetClipboardText may be called from any thread
  std::u16string text;  // what we set last
  bool open = false;    // the rest belongs to the window thread
  WindowHandle openFor = nullptr;
  std::optional<std::uint32_t> failOpen, failEmpty, failSetText;
};

// One per process: on Windows the clipboard is the system's, whichever copy of the platform opened it.
Store& TheStore() { return process::Shared<Store>(process::Slot::Clipboard); }

thread_local std::uint32_t t_lastError = 0;

bool Fail(std::uint32_t error) {
  t_lastError = error;
  return false;
}

// A failure a test asked for, taken once.
std::optional<std::uint32_t> Take(std::optional<std::uint32_t>& planned) {
  std::optional<std::uint32_t> error = planned;
  planned.reset();
  return error;
}

bool Keep(std::u16string text) {
  Store& store = TheStore();
  std::lock_guard lock(store.mutex);
  store.text = std::move(text);
  return true;
}

}  // namespace

bool OpenClipboard(WindowHandle owner) {
  if (!detail::OnWindowThread("OpenClipboard")) return Fail(ClipboardError::AccessDenied);
  Store& store = TheStore();
  if (auto error = Take(store.failOpen)) return Fail(*error);
  // The window that holds it open may open it again; any other is refused.
  if (store.open && store.openFor == owner) return true;
  if (store.open) return Fail(ClipboardError::AccessDenied);
  if (const std::uint32_t error = detail::DesktopOpenClipboard(owner)) return Fail(error);
  store.open = true;
  store.openFor = owner;
  return true;
}

// Each call but GetClipboardText and GetLastError is the window thread's: the back end's desktop is,
// and so is the open state.
bool CloseClipboard() {
  if (!detail::OnWindowThread("CloseClipboard")) return Fail(ClipboardError::AccessDenied);
  Store& store = TheStore();
  if (!store.open) return Fail(ClipboardError::NotOpen);
  if (const std::uint32_t error = detail::DesktopCloseClipboard()) return Fail(error);
  store.open = false;
  store.openFor = nullptr;
  return true;
}

bool EmptyClipboard() {
  if (!detail::OnWindowThread("EmptyClipboard")) return Fail(ClipboardError::AccessDenied);
  Store& store = TheStore();
  if (!store.open) return Fail(ClipboardError::NotOpen);
  if (auto error = Take(store.failEmpty)) return Fail(*error);
  if (const std::uint32_t error = detail::DesktopEmptyClipboard()) return Fail(error);
  return Keep(std::u16string());
}

bool SetClipboardText(std::u16string_view text) {
  if (!detail::OnWindowThread("SetClipboardText")) return Fail(ClipboardError::AccessDenied);
  Store& store = TheStore();
  if (!store.open) return Fail(ClipboardError::NotOpen);
  if (auto error = Take(store.failSetText)) return Fail(*error);
  if (const std::uint32_t error = detail::DesktopSetClipboardText(text)) return Fail(error);
  return Keep(std::u16string(text));
}

// The window goes while it holds the clipboard open: the clipboard closes, so that it locks no other
// window out, whatever the desktop answers.
void detail::ClipboardOpenerGoing(WindowHandle window) {
  Store& store = TheStore();
  if (window == nullptr || !store.open || store.openFor != window) return;
  detail::DesktopCloseClipboard();
  store.open = false;
  store.openFor = nullptr;
}

std::u16string GetClipboardText() {
  if (std::optional<std::u16string> text = detail::DesktopClipboardText()) return *std::move(text);
  Store& store = TheStore();
  std::lock_guard lock(store.mutex);
  return store.text;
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

}  // namespace win
