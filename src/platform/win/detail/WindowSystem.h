#pragma once

// Internal to the window system: the window table and tree that Window, Screen and RunLoop share.

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "gfx/Surface.h"
#include "win/Window.h"
#include "win/detail/Geometry.h"
#include "win/detail/InputState.h"
#include "win/detail/PaintState.h"
#include "win/detail/PostableHandles.h"

namespace win {

struct WindowData : detail::PaintState {
  WindowHandle handle = nullptr;
  Window* object = nullptr;
  WindowHandle parent = nullptr;       // children only
  WindowHandle owner = nullptr;        // top-level windows only
  std::vector<WindowHandle> children;  // bottom to top
  // The children that are visible and not being destroyed, bottom to top (see ShownChildren).
  std::vector<WindowData*> shownChildren;
  bool shownChildrenValid = false;
  Rect rect;  // in the parent's client coordinates; screen coordinates for top-level windows
  std::uint32_t style = 0;
  std::uint32_t exStyle = 0;
  int id = 0;
  std::u16string text;
  std::optional<Region> region;
  std::optional<gfx::Colour> background;
  bool paintQueued = false;  // in the paint queue (see QueuePaint)
  bool destroying = false;
  std::vector<WindowHandle> owned;  // the top-level windows it owns, in creation order
  detail::FocusMemory focus;  // top-level windows
  std::vector<WindowHandle> watchers;  // the windows that follow its changes (WatchWindow)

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
  // Delivers a posted message; false (nothing sent) when its window is gone or going.
  bool Deliver(const Message& m);
  // Any thread: whether a message posted now has a window to go to. A window leaves this set when its
  // destruction begins, so a post after that answers false.
  bool AcceptsPosts(WindowHandle handle) const;
  // The window's destruction has begun: posts to it are refused from now on.
  void StopPosts(WindowHandle handle);
  static Result DispatchTo(Window& window, const Message& m) { return window.Dispatch(m); }
  static void ClearHandle(Window& window) { window.handle_ = nullptr; }
  static void CallFinalMessage(Window& window) { window.OnFinalMessage(); }

  // Top-level windows in composition order, bottom first: each unowned window followed by the windows
  // it owns (directly or through its descendants), top-most windows last. Kept until the top-level
  // windows change; the reference is good until a window is created, destroyed, shown, hidden or
  // reordered.
  const std::vector<WindowHandle>& CompositionOrder();
  // The same order without the hidden windows: what hit-testing and composition look at.
  const std::vector<WindowHandle>& ShownCompositionOrder();
  const std::vector<WindowHandle>& TopLevels() const { return topLevels_; }
  // The z-ordered list a window is in: its parent's children, or the top-level windows.
  std::vector<WindowHandle>* SiblingList(WindowData& data);
  void BringToTop(WindowHandle handle);
  // The top-level windows, their order, owners or visibility changed: the composition order is stale.
  void TopLevelsChanged() { orderValid_ = false; }
  // A window's visible children, bottom to top: hit-testing and composition never look at hidden ones.
  // Good until a child is created, destroyed, shown, hidden or reordered.
  const std::vector<WindowData*>& ShownChildren(WindowData& data);
  // A window's place among its siblings or its visibility changed.
  void SiblingsChanged(WindowData& data);

  // Tells the window's watchers what changed (a handle that is gone leaves the list).
  void NotifyWatchers(WindowHandle handle, WParam changes);

  // The window's client origin on the screen.
  Point ScreenOrigin(WindowHandle handle);
  Rect ScreenRect(WindowHandle handle);
  // Visible, and every parent visible.
  bool IsShown(WindowHandle handle);
  // Disabled itself or through a parent.
  bool IsBlocked(WindowHandle handle);
  bool IsInSubtree(WindowHandle handle, WindowHandle root);

  // The screen area a window covers (clipped to its parents), for repainting the composition. Nothing
  // when a parent is hidden or going: the window shows nowhere, and the parent marked its own area
  // when it was hidden.
  void MarkScreenDirty(WindowHandle handle);
  // The windows a window owns, bottom to top.
  std::vector<WindowHandle> OwnedWindows(WindowData& data);

  // A shown window got an invalid part: the next paint pass paints it. Hidden windows are not queued;
  // showing a window invalidates it and its shown children afresh.
  void QueuePaint(WindowData& data);
  // The paint pass: sends Paint to every shown window with an invalid part, in composition order
  // (parents before their children). Returns true if it painted.
  bool PaintPass();
  void PaintNow(WindowHandle handle);
  const std::shared_ptr<gfx::Surface>& EnsureSurface(WindowData& data);

 private:
  WindowSystem() = default;
  void RebuildCompositionOrder();
  // Each top-level window's index in topLevels_ (z-order), by handle.
  std::unordered_map<std::uintptr_t, std::size_t> TopLevelPlaces() const;
  // Where a window lies in composition order, as a sortable path: its top-level window's place, then
  // its own place among its siblings at every level.
  std::vector<std::size_t> PaintOrderKey(WindowHandle handle);

  std::unordered_map<std::uintptr_t, std::unique_ptr<WindowData>> windows_;
  std::vector<WindowHandle> topLevels_;   // bottom to top
  std::vector<WindowHandle> order_;       // CompositionOrder
  std::vector<WindowHandle> shownOrder_;  // ShownCompositionOrder
  bool orderValid_ = false;
  std::vector<WindowHandle> paintQueue_;  // shown windows that got an invalid part, each once
  std::uintptr_t nextSerial_ = 0x10000;
  // The live handles for posting threads, which may not read windows_.
  detail::PostableHandles postable_;
};

}  // namespace win
