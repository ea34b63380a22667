#include "win/Clipboard.h"

#include <mutex>

namespace win {

namespace {

struct Store {
  std::mutex mutex;
  std::u16string text;
};

Store& TheStore() {
  static Store store;
  return store;
}

}  // namespace

void SetClipboardText(std::u16string_view text) {
  std::lock_guard lock(TheStore().mutex);
  TheStore().text = std::u16string(text);
}

std::u16string GetClipboardText() {
  std::lock_guard lock(TheStore().mutex);
  return TheStore().text;
}

void EmptyClipboard() {
  std::lock_guard lock(TheStore().mutex);
  TheStore().text.clear();
}

}  // namespace win
