#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "win/WindowHandle.h"

namespace win {

// The clipboard holds Unicode text, with the calls and failures of Win32's: open it for a window, empty
// it, set the text, close it. Each call answers false when it fails and leaves the reason for
// GetLastError. In the interactive host the X11 back end offers the text to other programs (the
// CLIPBOARD selection); headless it stays in the process. Window thread only (checked: from another
// thread a call is reported and, where it does not stop the program, fails with AccessDenied), except
// GetClipboardText and GetLastError. Destroying the window that holds the clipboard open closes it.
//
//   if (!win::OpenClipboard(window)) return win::GetLastError();
//   const bool set = win::EmptyClipboard() && win::SetClipboardText(text);
//   const std::uint32_t error = set ? 0 : win::GetLastError();
//   win::CloseClipboard();

// Win32's error codes for the clipboard's failures.
namespace ClipboardError {
constexpr std::uint32_t AccessDenied = 5;           // ERROR_ACCESS_DENIED: another window has it open
constexpr std::uint32_t OutOfMemory = 14;           // ERROR_OUTOFMEMORY
constexpr std::uint32_t NotOpen = 1418;             // ERROR_CLIPBOARD_NOT_OPEN
constexpr std::uint32_t NotAvailable = 0x800401D0;  // CLIPBRD_E_CANT_OPEN: the desktop refused it
}  // namespace ClipboardError

// Opens the clipboard for `owner` (null: for the program). Fails with AccessDenied while it is open for
// another window.
bool OpenClipboard(WindowHandle owner);
bool CloseClipboard();
// Both need the clipboard open (else NotOpen). SetClipboardText fails when the desktop will not take
// the text (the X11 server refused the selection).
bool EmptyClipboard();
bool SetClipboardText(std::u16string_view text);
// The text last set (empty when none). Any thread; the clipboard need not be open.
std::u16string GetClipboardText();
// The reason the calling thread's last failed clipboard call failed (as Win32, a success leaves it).
std::uint32_t GetLastError();

// For tests: the next call of `step` fails with `error` (once), as when another program holds the
// clipboard or memory runs out.
enum class ClipboardStep { Open, Empty, SetText };
void FailNextClipboardCall(ClipboardStep step, std::uint32_t error);

}  // namespace win
