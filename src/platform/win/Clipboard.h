#pragma once

#include <string>
#include <string_view>

namespace win {

// The clipboard holds Unicode text for the process (the X11 back end may offer it to the desktop later).
void SetClipboardText(std::u16string_view text);
std::u16string GetClipboardText();
void EmptyClipboard();

}  // namespace win
