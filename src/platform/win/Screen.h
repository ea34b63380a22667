#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "gfx/Colour.h"
#include "gfx/Rect.h"
#include "win/Keys.h"
#include "win/Window.h"
#include "win/WindowHandle.h"

namespace gfx {
class Surface;
}

namespace win {

enum class MouseButton { Left, Right };

// A key pressed or released, in the window system's own codes (the X11 back end translates its key
// symbols and text; tests make them directly).
struct KeyEvent {
  Key key = Key::Unknown;
  unsigned modifiers = 0;  // Modifier:: bits held with it
  bool down = true;
  std::u32string text;  // the characters the key types (one Char message each), if any
};

// Where the composed screen goes. The headless back end keeps it in memory (screenshots); the X11 back
// end shows it in a real window and feeds the mouse into the same input code as the UI driver.
class Backend {
 public:
  virtual ~Backend() = default;
  // Called after each composition with the parts of the screen that changed (disjoint rectangles).
  virtual void Present(const gfx::Surface& screen, const std::vector<gfx::Rect>& changed) = 0;
  virtual void ScreenResized(gfx::Size) {}
  // The shape windows asked for with SetCursor.
  virtual void CursorChanged(Cursor) {}
  // The clipboard's new text, for a desktop with a clipboard of its own; false when it refused it.
  virtual bool OfferClipboardText(std::u16string_view) { return true; }
};

// The screen: the surface that the windows are composed onto (parent first, then its children in
// z-order, top-level windows in z-order with owned popups above their owners, window regions clipping),
// and the entry for input in screen coordinates.
//
// Window thread only (checked, docs/window-system.md); Get itself is safe from any thread.
class Screen {
 public:
  static Screen& Get();

  void SetSize(gfx::Size size);  // default 1280 x 800
  gfx::Size GetSize() const;
  void SetDesktopColour(gfx::Colour colour);  // shown where no window is
  // Replaces the back end (the headless one is the default). Presents the whole screen to it.
  void SetBackend(std::unique_ptr<Backend> backend);
  Backend* GetBackend() const;

  // Composes what changed since the last composition and presents it. The run loop calls this after
  // its paint pass; the screenshot functions call it first.
  void Compose();
  // Marks the whole screen for composition (a back end that lost its pixels, a change of every window).
  void Redraw();
  const gfx::Surface& Surface();  // the composed screen, up to date

  // Screenshots to PNG: the whole screen, or one window with everything composed above it inside its
  // rectangle (children, popups over it), as the user sees it. False when the window is gone or the
  // file cannot be written.
  bool WriteScreenshot(const std::string& pngPath);
  bool WriteWindowScreenshot(WindowHandle window, const std::string& pngPath);
  // The pixels of a window's rectangle as composed (null when the window is gone).
  std::unique_ptr<gfx::Surface> CaptureWindow(WindowHandle window);
  // The composed colour at a screen point (0xAARRGGBB).
  std::uint32_t PixelAt(gfx::Point screenPoint);

  // Input in screen coordinates. Mouse input goes to the capture window, else to the deepest visible
  // window under the point; it is dropped when that window or one of its parents is disabled.
  void MouseMove(gfx::Point screenPoint);
  void MouseDown(gfx::Point screenPoint, MouseButton button = MouseButton::Left);
  void MouseUp(gfx::Point screenPoint, MouseButton button = MouseButton::Left);
  // The pointer left the screen (the X11 window): the hovered window gets its leave.
  void MouseLeftScreen();
  // The wheel turned by `delta` (120 a notch, positive away from the user) with the mouse at the point:
  // MouseWheel to the capture, else to the window under the point (dropped for a disabled one).
  void MouseWheel(gfx::Point screenPoint, int delta);
  // Keys go to the host's hook first, then, when the focus is in a dialog or no window has it, to the
  // keyboard interface of that dialog or of the top-most shown, enabled dialog (Esc asks it to close,
  // Enter presses the focused push button or the default button, Tab moves
  // the focus; Dialog::TranslateKey), else to the focus window as KeyDown / KeyUp (wParam Key, lParam
  // modifiers) and a Char per typed character. Without a focus window, keys no dialog takes are dropped.
  void Key(const KeyEvent& key);
  // Keys go to this hook first (the host's shortcuts); it returns true when it took the key. The hook may
  // replace or remove itself from inside its own call (the screen calls a copy). Setting it cannot be
  // refused: on a thread other than the window thread it ends the process.
  void SetKeyHook(std::function<bool(const KeyEvent&)> hook);

  // The window that mouse input at this point would reach, or null (regions, visibility honoured;
  // ExStyle::Transparent windows are skipped).
  WindowHandle WindowFromPoint(gfx::Point screenPoint) const;

  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

 private:
  friend struct ScreenAccess;
  struct State;  // the screen's state, internal to the window system (win/detail/ScreenInput.h)
  Screen();
  ~Screen();
  void MarkAll();
  std::unique_ptr<State> state_;
};

}  // namespace win
