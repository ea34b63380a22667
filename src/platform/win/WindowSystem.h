#pragma once

// Internal to the window system: the window table and tree that Window, Screen and RunLoop share.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "gfx/Surface.h"
#include "win/Geometry.h"
#include "win/Window.h"

namespace win {

struct WindowData {
  WindowHandle handle = nullptr;
  Window* object = nullptr;
  WindowHandle parent = nullptr;       // children only
  WindowHandle owner = nullptr;        // top-level windows only
  std::vector<WindowHandle> children;  // bottom to top
  Rect rect;  // in the parent's client coordinates; screen coordinates for top-level windows
  std::uint32_t style = 0;
  std::uint32_t exStyle = 0;
  int id = 0;
  std::u16string text;
  std::optional<Region> region;
  std::optional<gfx::Colour> background;
  std::vector<Rect> invalid;  // client coordinates, a few rectangles (see AddDamage)
  bool erasePending = false;
  bool destroying = false;
  std::unique_ptr<gfx::Surface> surface;
  std::optional<PaintInfo> currentPaint;  // while a Paint message is dispatched

  bool IsChild() const { return (style & Style::Child) != 0; }
  bool IsVisible() const { return (style & Style::Visible) != 0; }
  bool IsDisabled() const { return (style & Style::Disabled) != 0; }
};

class WindowSystem {
 public:
  static WindowSystem& Get();

  WindowData* Find(WindowHandle handle);
  WindowHandle Register(Window* object, WindowHandle parentOrOwner, const Rect& rect, std::uint32_t style,
                        std::uint32_t exStyle, int id, std::u16string_view text);
  void Unregister(WindowHandle handle);
  Result Send(WindowHandle handle, MessageId id, WParam wParam, LParam lParam);
  static Result DispatchTo(Window& window, const Message& m) { return window.Dispatch(m); }
  static void ClearHandle(Window& window) { window.handle_ = nullptr; }
  static void CallFinalMessage(Window& window) { window.OnFinalMessage(); }

  // Top-level windows in composition order, bottom first: each unowned window followed by the windows
  // it owns (directly or through its descendants), top-most windows last.
  std::vector<WindowHandle> CompositionOrder();
  std::vector<WindowHandle>& TopLevels() { return topLevels_; }
  void BringToTop(WindowHandle handle);

  // The window's client origin on the screen.
  Point ScreenOrigin(WindowHandle handle);
  Rect ScreenRect(WindowHandle handle);
  // Visible, and every parent visible.
  bool IsShown(WindowHandle handle);
  // Disabled itself or through a parent.
  bool IsBlocked(WindowHandle handle);
  bool IsInSubtree(WindowHandle handle, WindowHandle root);

  // The screen area a window covers (clipped to its parents), for repainting the composition.
  void MarkScreenDirty(WindowHandle handle);

  // The paint pass: sends Paint to every shown window with an invalid part. Returns true if it painted.
  bool PaintPass();
  void PaintNow(WindowHandle handle);
  gfx::Surface& EnsureSurface(WindowData& data);

 private:
  WindowSystem() = default;
  std::unordered_map<std::uintptr_t, std::unique_ptr<WindowData>> windows_;
  std::vector<WindowHandle> topLevels_;  // bottom to top
  std::uintptr_t nextSerial_ = 0x10000;
};

}  // namespace win
