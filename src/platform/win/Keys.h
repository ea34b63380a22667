#pragma once

#include <cstdint>

namespace win {

// The window system's own key codes, in Win32's virtual-key numbering (so a Win32 back end passes them
// on as they are): KeyDown and KeyUp carry one in wParam and the modifiers held in lParam. Letters and
// digits are their upper-case ASCII codes ('A' .. 'Z', '0' .. '9').
enum class Key : std::uint16_t {
  Unknown = 0,  // a key without a code of ours
  Back = 0x08,
  Tab = 0x09,
  Return = 0x0D,
  Shift = 0x10,
  Control = 0x11,
  Alt = 0x12,
  Escape = 0x1B,
  Space = 0x20,
  PageUp = 0x21,
  PageDown = 0x22,
  End = 0x23,
  Home = 0x24,
  Left = 0x25,
  Up = 0x26,
  Right = 0x27,
  Down = 0x28,
  Insert = 0x2D,
  Delete = 0x2E,
  Digit0 = 0x30,
  Digit9 = 0x39,
  A = 0x41,
  Z = 0x5A,
  F1 = 0x70,
  F12 = 0x7B,
};

// A letter's or digit's key: Letter('q') == Key::A + 16.
constexpr Key LetterKey(char c) {
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) ? static_cast<Key>(c) : Key::Unknown;
}

// The modifier keys held with a key (bits of KeyDown's and KeyUp's lParam).
namespace Modifier {
constexpr unsigned Shift = 0x1;
constexpr unsigned Control = 0x2;
constexpr unsigned Alt = 0x4;
}  // namespace Modifier

}  // namespace win
