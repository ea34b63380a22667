#pragma once

// Internal to the window system: what the portable side of a window (detail/WindowObject.cpp: default
// processing) asks of the back end's window records. Each back end defines these beside its windows.

#include <optional>
#include <string>

#include "gfx/Colour.h"
#include "win/Message.h"
#include "win/WindowHandle.h"

namespace win::detail {

// A window of this window system, not one of a host's (which user32 alone knows on Win32).
bool IsOwnWindow(WindowHandle window);
// The class background that default processing of EraseBackground fills with, if the window has one.
std::optional<gfx::Colour> ClassBackground(WindowHandle window);
// Default processing of SetText: the window keeps the text as its own (GetWindowText answers it).
void KeepWindowText(WindowHandle window, const std::u16string& text);
// Default processing of NcLButtonDown on the caption: the top-level window follows the mouse until the
// left button is released.
void BeginCaptionDrag(WindowHandle topLevel);
// Default processing of every message the portable defaults leave alone: the system's for the message
// as it came (DefWindowProc on Win32), else 0.
Result SystemDefaultProcessing(const Message& m);

}  // namespace win::detail
