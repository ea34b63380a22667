#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "gfx/Colour.h"
#include "gfx/Rect.h"
#include "win/Keys.h"
#include "win/WindowHandle.h"

namespace gfx {
class Canvas;
class Font;
}  // namespace gfx

namespace win {

using gfx::Point;
using gfx::Rect;
using gfx::Size;

using MessageId = std::uint32_t;
using WParam = std::uintptr_t;
using LParam = std::intptr_t;
using Result = std::intptr_t;

// Message ids keep the Win32 numbers, so a documented message table reads one-to-one and program ids
// from User (0x400) up keep their values (WM_DEVICE_EVENT 0x464, WM_REMOVE_ENTRY 6000).
namespace Msg {
enum : MessageId {
  Create = 0x0001,           // lParam: const CreateParams*; answer -1 to refuse creation
  Destroy = 0x0002,          // sent to a window before its children
  Move = 0x0003,             // lParam: PackPoint(client origin in the parent)
  Size = 0x0005,             // lParam: PackSize(client width, height)
  SetFocus = 0x0007,         // wParam: the window that lost the focus (or 0)
  KillFocus = 0x0008,        // wParam: the window that takes the focus (or 0)
  Enable = 0x000A,           // wParam: 1 enabled, 0 disabled
  SetText = 0x000C,          // lParam: const std::u16string*; default: keep it as the text, repaint; 1
  Paint = 0x000F,            // lParam: const PaintInfo*; paint through win::PaintScope
  Close = 0x0010,            // default processing destroys the window (dialogs: ends them with 2)
  EraseBackground = 0x0014,  // wParam: gfx::Canvas*; answer non-zero when erased (or deliberately not)
  ShowWindow = 0x0018,       // wParam: 1 shown, 0 hidden; sent before the state changes (as Win32)
  // Before an uncaptured MouseMove, to the window under the mouse: wParam that window, lParam
  // PackCommand(HitTest::Client, Msg::MouseMove). Default: the parent first (non-zero: it set the
  // cursor), then the arrow. A window with a cursor of its own calls win::SetCursor and answers 1.
  SetCursor = 0x0020,
  GetDlgCode = 0x0087,     // sent to a dialog's focused control before a key; answer DlgCode:: bits
  Notify = 0x004E,         // wParam: control id; lParam: const NotifyHeader* (LinkNotify for links)
  NcLButtonDown = 0x00A1,  // wParam: HitTest code; HitTest::Caption starts dragging the top-level window
  KeyDown = 0x0100,        // wParam: win::Key; lParam: Modifier:: bits
  KeyUp = 0x0101,
  Char = 0x0102,             // wParam: UTF-32 code point; lParam: Modifier:: bits
  InitDialog = 0x0110,       // dialogs only, after Create; answer 1
  Click = 0x00F5,            // BM_CLICK: a push button clicks as if pressed and released (Enter in a dialog)
  Command = 0x0111,          // wParam: PackCommand(id, code); lParam: sending control's handle (or 0)
  Timer = 0x0113,            // wParam: timer id
  CtlColorEdit = 0x0133,     // control colour requests, sent by a child to its parent:
  CtlColorListBox = 0x0134,  //   wParam: ControlColours* (adjust in place), lParam: child handle;
  CtlColorButton = 0x0135,   //   answer a const Brush* (or 0 for the defaults)
  CtlColorStatic = 0x0138,
  MouseMove = 0x0200,  // lParam: PackPoint(client coordinates); wParam: MouseKeys bits
  LButtonDown = 0x0201,
  LButtonUp = 0x0202,
  LButtonDblClk = 0x0203,  // default processing hands it on as a second LButtonDown
  RButtonDown = 0x0204,
  RButtonUp = 0x0205,
  // wParam: PackCommand(keys, delta), m.WheelDelta() (+120 a notch away from the user); lParam: the
  // screen point (as Win32). To the capture, else the window under the point; default: to the parent.
  MouseWheel = 0x020A,
  CaptureChanged = 0x0215,  // lParam: the window that takes the capture (or 0)
  MouseHover = 0x02A1,      // after TrackMouseEvent(Hover); lParam: client point
  MouseLeave = 0x02A3,      // after TrackMouseEvent(Leave)
  // The window system's own (no Win32 message has the number): a watched window changed (WatchWindow).
  // wParam: WindowChange:: bits; lParam: the watched window's handle.
  WatchedWindowChanged = 0x0399,
  User = 0x0400,     // first program message id
  Reflect = 0x2000,  // reflected notifications: Reflect + Command / Notify / CtlColor*
  ReflectedCommand = Reflect + Command,
  ReflectedNotify = Reflect + Notify,
  App = 0x8000,
};
}  // namespace Msg

// Command notification codes (HIWORD of wParam).
namespace Code {
constexpr int Clicked = 0;    // buttons (BN_CLICKED)
constexpr int SelChange = 1;  // combo boxes (CBN_SELCHANGE)
constexpr int DblClk = 5;     // buttons (BN_DOUBLECLICKED)
}  // namespace Code

// Notify codes (NotifyHeader::code).
namespace Notification {
constexpr int Click = -2;   // NM_CLICK; a link control sends a LinkNotify
constexpr int Return = -4;  // NM_RETURN
}  // namespace Notification

// What a focused control wants of the keys a dialog would otherwise take (GetDlgCode answers).
namespace DlgCode {
constexpr Result WantTab = 0x0002;      // Tab goes to the control
constexpr Result WantAllKeys = 0x0004;  // every key goes to the control (Esc, Enter, Tab included)
constexpr Result PushButton = 0x0020;   // a push button: Enter in a dialog presses it (Msg::Click)
}  // namespace DlgCode

namespace HitTest {
constexpr WParam Client = 1;
constexpr WParam Caption = 2;
}  // namespace HitTest

// One notch of the wheel (Win32's WHEEL_DELTA).
constexpr int kWheelDelta = 120;

namespace MouseKeys {
constexpr WParam Left = 0x0001;
constexpr WParam Right = 0x0002;
}  // namespace MouseKeys

struct NotifyHeader {
  WindowHandle from = nullptr;
  int id = 0;
  int code = 0;
};

// The notification of a link control: which anchor was clicked and its target.
struct LinkNotify {
  NotifyHeader header;
  int linkIndex = 0;
  std::u16string id;
  std::u16string url;
};

struct CreateParams {
  void* createParam = nullptr;  // the value given to Window::Create
  WindowHandle parent = nullptr;
  Rect rect;
  std::uint32_t style = 0;
  int id = 0;
};

struct PaintInfo {
  Rect invalid;             // client coordinates: the bounding rectangle of the invalid parts
  std::vector<Rect> parts;  // the invalid rectangles; the canvas of PaintScope is clipped to them
  bool erase = false;
};

// What a parent tells a child about its colours (control-colour requests). The child fills in its own
// defaults before asking; the parent changes what it wants and answers a brush.
enum class BackgroundMode { Opaque, Transparent };
struct ControlColours {
  gfx::Colour text = gfx::Colour::FromGdi(0x000000);
  gfx::Colour background = gfx::Colour::FromGdi(0xFFFFFF);
  BackgroundMode mode = BackgroundMode::Opaque;
  const gfx::Font* font = nullptr;
};

// A brush answered to a control-colour request: a solid colour or hollow (paint nothing).
class Brush {
 public:
  static const Brush* Hollow();
  static const Brush* White();
  static const Brush* Black();
  explicit Brush(gfx::Colour colour) : colour_(colour) {}

  bool IsHollow() const { return !colour_; }
  std::optional<gfx::Colour> Colour() const { return colour_; }

 private:
  Brush() = default;
  std::optional<gfx::Colour> colour_;
};

constexpr WParam PackCommand(int id, int code) {
  return static_cast<WParam>((static_cast<std::uint32_t>(code) & 0xFFFF) << 16 |
                             (static_cast<std::uint32_t>(id) & 0xFFFF));
}
constexpr LParam PackPoint(int x, int y) {
  return static_cast<LParam>(static_cast<std::int32_t>((static_cast<std::uint32_t>(y) & 0xFFFF) << 16 |
                                                       (static_cast<std::uint32_t>(x) & 0xFFFF)));
}
constexpr LParam PackSize(int width, int height) { return PackPoint(width, height); }
constexpr int LowWord(std::uintptr_t v) { return static_cast<std::int16_t>(v & 0xFFFF); }
constexpr int HighWord(std::uintptr_t v) { return static_cast<std::int16_t>((v >> 16) & 0xFFFF); }

struct Message {
  WindowHandle window = nullptr;
  MessageId id = 0;
  WParam wParam = 0;
  LParam lParam = 0;

  WindowHandle AsWindow() const { return reinterpret_cast<WindowHandle>(lParam); }
  void* Pointer() const { return reinterpret_cast<void*>(lParam); }
  template <class T>
  T* PointerAs() const {
    return reinterpret_cast<T*>(lParam);
  }
  // Command: control id, notification code and the control that sent it.
  int CommandId() const { return LowWord(wParam); }
  int CommandCode() const { return HighWord(wParam); }
  WindowHandle Sender() const { return AsWindow(); }
  // Notify: the header (a LinkNotify when the code is a link click).
  const NotifyHeader* Notification() const { return PointerAs<const NotifyHeader>(); }
  const LinkNotify* Link() const { return PointerAs<const LinkNotify>(); }
  // Mouse messages: the point in client coordinates.  Size: the new client size.
  Point MousePoint() const {
    return Point{LowWord(static_cast<std::uintptr_t>(lParam)), HighWord(static_cast<std::uintptr_t>(lParam))};
  }
  gfx::Size NewSize() const {
    return gfx::Size{LowWord(static_cast<std::uintptr_t>(lParam)),
                     HighWord(static_cast<std::uintptr_t>(lParam))};
  }
  int TimerId() const { return static_cast<int>(wParam); }
  // MouseWheel: the rotation in multiples of 120 (positive away from the user) and the screen point.
  int WheelDelta() const { return HighWord(wParam); }
  Point WheelPoint() const { return MousePoint(); }
  // KeyDown, KeyUp, Char: the key (its code point for Char) and the modifiers held.
  Key KeyCode() const { return static_cast<Key>(wParam); }
  unsigned KeyModifiers() const { return static_cast<unsigned>(lParam); }
  const PaintInfo* Paint() const { return PointerAs<const PaintInfo>(); }
  ControlColours* Colours() const { return reinterpret_cast<ControlColours*>(wParam); }
  gfx::Canvas* EraseCanvas() const { return reinterpret_cast<gfx::Canvas*>(wParam); }
};

// Marks a message as handled with its answer; returns true so a message map can `return Handled(...)`.
template <class T>
inline bool Handled(Result& result, T value) {
  if constexpr (std::is_null_pointer_v<T>) {
    result = 0;
  } else if constexpr (std::is_pointer_v<T>) {
    result = reinterpret_cast<Result>(value);
  } else {
    result = static_cast<Result>(value);
  }
  return true;
}

}  // namespace win
