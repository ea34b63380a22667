#pragma once

// Internal to the window system: what the clipboard hears of windows going.

#include "win/WindowHandle.h"

namespace win::detail {

// The window is being destroyed: when it holds the clipboard open, the clipboard closes, so that it
// locks no other window out.
void ClipboardOpenerGoing(WindowHandle window);

}  // namespace win::detail
