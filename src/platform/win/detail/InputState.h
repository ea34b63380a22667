#pragma once

// Internal to the window system: mouse and keyboard input as the input rules (detail/InputRules.cpp)
// keep them for every back end: hit-tested windows, capture, hover and leave tracking, double-clicks,
// caption drags, focus and the host's key hook. Each back end keeps one InputState in its screen's
// state and answers the few questions below about its window tree.

#include <cstdint>
#include <functional>

#include "win/RunLoop.h"
#include "win/Screen.h"
#include "win/Window.h"
#include "win/detail/Geometry.h"

namespace win {

struct MouseState {
  Point position{-1, -1};  // screen coordinates of the last mouse event
  bool leftDown = false;
  bool rightDown = false;
  WindowHandle capture = nullptr;
  // Double-click detection: the last left button-down.
  WindowHandle lastDownWindow = nullptr;
  Millis lastDownTime = 0;
  Point lastDownPoint{0, 0};
  bool lastDownWasDouble = false;
  // TrackMouseEvent.
  WindowHandle tracked = nullptr;
  bool trackHover = false;
  bool trackLeave = false;
  int hoverTimeMs = kDefaultHoverTimeMs;
  Point hoverAnchor{0, 0};
  std::uint64_t hoverCallback = 0;
  WindowHandle under = nullptr;  // the window the mouse is over (for leave tracking)
  // Dragging a top-level window by its caption (the UI driver's mouse; Win32's own uses user32's loop).
  WindowHandle dragging = nullptr;
  Point dragOffset{0, 0};
};

namespace detail {

struct InputState {
  MouseState mouse;
  Cursor cursor = Cursor::Arrow;
  WindowHandle focus = nullptr;
  bool lastKeyTaken = false;  // the last key went to the hook or a dialog (Win32 then drops its WM_CHAR)
  std::function<bool(const KeyEvent&)> keyHook;
};

// A top-level window's focus memory: the window of its tree that last had the focus, and where the focus
// came from when it entered the tree (where it goes back when the window is hidden or destroyed).
struct FocusMemory {
  WindowHandle lastFocus = nullptr;
  WindowHandle cameFrom = nullptr;
};

// The screen's input state.
InputState& Input();

// A window is going (destroyed), hidden or disabled: capture, hover tracking, focus and drags that
// involve it (or its subtree) end.
void InputWindowGoing(WindowHandle window);
void InputWindowHidden(WindowHandle window);
void InputWindowDisabled(WindowHandle window);

// What the rules ask of the back end's window tree.
// `window` is `root` or lies in its subtree, windows being destroyed included.
bool InSubtree(WindowHandle window, WindowHandle root);
// Disabled itself or through a parent (a null window too): no input reaches it.
bool IsInputBlocked(WindowHandle window);
// The focus memory of a top-level window of ours; null for a child or a window that is not ours.
FocusMemory* FocusMemoryOf(WindowHandle topLevel);
// The window that owns a top-level window, as recorded (null without one).
WindowHandle OwnerOf(WindowHandle topLevel);
// A click on a window raises its top-level window (without moving the focus).
void RaiseForClick(WindowHandle topLevel);
// Where the system keeps a capture and a focus of its own (Win32 on the real clock), they follow ours;
// elsewhere these do nothing.
void FollowCapture(WindowHandle holder);
void FollowFocus(WindowHandle focus);
void DropSystemFocus(WindowHandle lost);  // only when the system's focus is on `lost`
// The system's own move loop takes a caption drag (Win32 on the real clock): true when it did.
bool SystemCaptionDrag(WindowHandle topLevel);

}  // namespace detail

}  // namespace win
