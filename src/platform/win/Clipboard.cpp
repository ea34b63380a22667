#include "win/Clipboard.h"

#include <mutex>
#include <optional>

#include "win/Screen.h"
#include "win/detail/ClipboardOwner.h"
#include "win/detail/ThreadAffinity.h"

namespace win {

namespace {

struct Store {
  std::mutex mutex;  // the text: GetClipboardText may be called from any thread
  std::u16string text;
  bool open = false;  // the rest belongs to the window thread
  WindowHandle openFor = nullptr;
  std::optional<std::uint32_t> failOpen, failEmpty, failSetText;
};

Store& TheStore() {
  static Store store;
  return store;
}

thread_local std::uint32_t t_lastError = 0;

bool Fail(std::uint32_t error) {
  t_lastError = error;
  return false;
}

// As Win32, a success leaves the last error alone.
bool Succeed() { return true; }

// A failure a test asked for, taken once.
std::optional<std::uint32_t> Take(std::optional<std::uint32_t>& planned) {
  std::optional<std::uint32_t> error = planned;
  planned.reset();
  return error;
}

bool Replace(std::u16string text) {
  Store& store = TheStore();
  if (Backend* backend = Screen::Get().GetBackend(); backend != nullptr && !backend->OfferClipboardText(text))
    return Fail(ClipboardError::NotAvailable);
  std::lock_guard lock(store.mutex);
  store.text = std::move(text);
  return Succeed();
}

}  // namespace

bool OpenClipboard(WindowHandle owner) {
  if (!detail::OnWindowThread("OpenClipboard")) return Fail(ClipboardError::AccessDenied);
  Store& store = TheStore();
  if (auto error = Take(store.failOpen)) return Fail(*error);
  if (store.open && store.openFor != owner) return Fail(ClipboardError::AccessDenied);
  store.open = true;
  store.openFor = owner;
  return Succeed();
}

// Each call but GetClipboardText and GetLastError is the window thread's: the back end's desktop (Xlib)
// is, and so is the open state.
bool CloseClipboard() {
  if (!detail::OnWindowThread("CloseClipboard")) return Fail(ClipboardError::AccessDenied);
  Store& store = TheStore();
  if (!store.open) return Fail(ClipboardError::NotOpen);
  store.open = false;
  store.openFor = nullptr;
  return Succeed();
}

bool EmptyClipboard() {
  if (!detail::OnWindowThread("EmptyClipboard")) return Fail(ClipboardError::AccessDenied);
  Store& store = TheStore();
  if (!store.open) return Fail(ClipboardError::NotOpen);
  if (auto error = Take(store.failEmpty)) return Fail(*error);
  return Replace(std::u16string());
}

bool SetClipboardText(std::u16string_view text) {
  if (!detail::OnWindowThread("SetClipboardText")) return Fail(ClipboardError::AccessDenied);
  Store& store = TheStore();
  if (!store.open) return Fail(ClipboardError::NotOpen);
  if (auto error = Take(store.failSetText)) return Fail(*error);
  return Replace(std::u16string(text));
}

void detail::ClipboardOpenerGoing(WindowHandle window) {
  Store& store = TheStore();
  if (window == nullptr || !store.open || store.openFor != window) return;
  store.open = false;
  store.openFor = nullptr;
}

std::u16string GetClipboardText() {
  std::lock_guard lock(TheStore().mutex);
  return TheStore().text;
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
