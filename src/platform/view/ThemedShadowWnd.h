#pragma once

#include "win/Window.h"

namespace view {

// A soft drop shadow behind a top-level window (the message dialog): a see-through popup, never hit by
// the mouse, stacked directly below its target and `ShadowSize` pixels larger on every side. It follows
// the target by itself: it watches its target (win::WatchWindow) and, told of a move, resize, show, hide
// or region change, moves, shows or hides itself accordingly; it goes away with the target. The shadow is
// darkest at the target's edge and fades out over the shadow size.
class ThemedShadowWnd : public win::Window {
 public:
  ThemedShadowWnd();
  ~ThemedShadowWnd() override;

  // Creates the shadow for a top-level window. False when the target is not a window, or a child.
  bool Create(win::WindowHandle target);
  void SetShadowSize(int pixels);
  int ShadowSize() const { return size_; }
  // Darkness at the target's edge, 0 to 255 (default 80).
  void SetDarkness(int alpha);
  win::WindowHandle Target() const { return target_; }

  // Brings the shadow up to date with its target now (done whenever the target changes).
  void Follow();

 protected:
  bool ProcessMessage(const win::Message& m, win::Result& result) override;

 private:
  void Paint();

  win::WindowHandle target_ = nullptr;
  int size_ = 8;
  int darkness_ = 80;
  win::Rect followed_;
  bool followedVisible_ = false;
  int followedCorner_ = 0;
};

}  // namespace view
