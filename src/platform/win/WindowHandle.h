#pragma once

namespace win {

// An opaque, pointer-sized window identity. The value is a serial number, never the address of a
// window object, so a stale handle can only resolve to "no window".
struct HandleTag;
using WindowHandle = HandleTag*;

}  // namespace win
