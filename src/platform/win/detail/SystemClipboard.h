#pragma once

// Internal to the window system: the desktop's clipboard as each back end reaches it (the stand-in's
// screen back end, user32's clipboard). The rules of win/Clipboard.h (who holds it open, the planned
// failures of tests, the last error) are kept once, in detail/ClipboardRules.cpp, which calls these
// only when the rules let the call through. Each answers 0 when the desktop did it, else the error
// the call fails with.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "win/WindowHandle.h"

namespace win::detail {

std::uint32_t DesktopOpenClipboard(WindowHandle owner);
std::uint32_t DesktopCloseClipboard();
std::uint32_t DesktopEmptyClipboard();
std::uint32_t DesktopSetClipboardText(std::u16string_view text);
// Any thread: the desktop's text when it can be read now; without it, the text set last is the answer.
std::optional<std::u16string> DesktopClipboardText();

}  // namespace win::detail
