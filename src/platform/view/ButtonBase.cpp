/*
 * Turns window messages into a few state flags, repaints when they change and leaves the drawing
 * and measuring to the derived button. ProcessMessage is the entry point: the mouse path
 * (pressed_, inside_) and the Space path (keyPressed_) keep separate flags and meet in Click.
 * Place turns a position into a rectangle and records which edges are anchored; Resize relies on
 * that record later.
 */
#include "view/ButtonBase.h"

#include "gfx/Canvas.h"
#include "view/Tooltip.h"

namespace view {

const gfx::Font& DefaultButtonFont() {
  static const gfx::Font font(16, gfx::FontWeight::Normal);
  return font;
}

void ButtonBase::SetDpiScale(float scale) {
  // Zero, negative and NaN scales all fail the test and fall back to 1.
  dpiScale_ = scale > 0 ? scale : 1.0f;
  Resize();
}

void ButtonBase::SetBackgroundColor(gfx::Colour colour) {
  outerBackground_ = colour;
  Invalidate(false);
}

void ButtonBase::SetPressedStatus() {
  selected_ = true;
  Invalidate(false);
}

void ButtonBase::ResetStatus() {
  selected_ = false;
  Invalidate(false);
}

win::WindowHandle ButtonBase::CreateButtonWindow(win::WindowHandle parent, int id) {
  std::uint32_t style = win::Style::Child | win::Style::Visible | win::Style::ClipSiblings;
  if (tabStop_) style |= win::Style::TabStop;
  const win::WindowHandle handle = Create(parent, win::Rect{}, {}, style, 0, id);
  if (handle != nullptr && position_) Place(position_->x, position_->y);  // Init came first
  return handle;
}

void ButtonBase::Place(int x, int y) {
  // Stored even without a window, so that CreateButtonWindow can replay it.
  position_ = win::Point{x, y};
  if (!IsWindow()) return;
  const gfx::Size size = ContentSize();
  const win::Rect parent = win::GetClientRect(GetParent());
  anchorRight_ = x < 0;
  anchorBottom_ = y < 0;
  // With a parent 300 wide, x = -10 and a width of 80, left is 300 - 10 - 80 = 210.
  const int left = anchorRight_ ? parent.Right() + x - size.width : x;
  const int top = anchorBottom_ ? parent.Bottom() + y - size.height : y;
  MoveWindow(win::Rect{left, top, size.width, size.height});
}

void ButtonBase::Resize() {
  if (!IsWindow()) return;
  const gfx::Size size = ContentSize();
  const win::Rect now = win::GetWindowRelativeRect(Handle());
  if (now.GetSize() == size) {
    Invalidate(false);
    return;
  }
  // Measured from where the window is now, not from position_: a right edge at 290 and a new width
  // of 100 give left = 190.
  const int left = anchorRight_ ? now.Right() - size.width : now.x;
  const int top = anchorBottom_ ? now.Bottom() - size.height : now.y;
  MoveWindow(win::Rect{left, top, size.width, size.height});
}

bool ButtonBase::ProcessMessage(const win::Message& m, win::Result& result) {
  if (tooltip_ != nullptr) tooltip_->RelayEvent(m);
  switch (m.id) {
    case win::Msg::Paint: {
      win::PaintScope scope(Handle());
      PaintButton(scope.Canvas(), scope.ClientRect());
      return win::Handled(result, 0);
    }
    case win::Msg::EraseBackground: return win::Handled(result, 1);
    case win::Msg::LButtonDown: OnLButtonDown(m.MousePoint()); return win::Handled(result, 0);
    case win::Msg::LButtonUp: OnLButtonUp(m.MousePoint()); return win::Handled(result, 0);
    case win::Msg::MouseMove: OnMouseMove(m.MousePoint()); return win::Handled(result, 0);
    case win::Msg::MouseLeave: OnMouseLeave(); return win::Handled(result, 0);
    case win::Msg::CaptureChanged:
      // Another window took the capture: the press is dropped, so a later release does not click.
      if (pressed_ && m.AsWindow() != Handle()) {
        pressed_ = false;
        Invalidate(false);
      }
      return win::Handled(result, 0);
    case win::Msg::GetDlgCode: return win::Handled(result, win::DlgCode::PushButton);
    // Enter in a dialog (BM_CLICK).
    case win::Msg::Click:
      if (IsWindowEnabled()) Click(kKeyClickPoint);
      return win::Handled(result, 0);
    case win::Msg::KeyDown:
    // For other keys OnKey is false, so result stays untouched and the message counts as
    // unhandled.
    case win::Msg::KeyUp: return OnKey(m.KeyCode(), m.id == win::Msg::KeyDown) && win::Handled(result, 0);
    case win::Msg::KillFocus:
      // Space was held when the focus left; its release must not click.
      if (keyPressed_) {
        keyPressed_ = false;
        Invalidate(false);
      }
      return win::Handled(result, 0);
    case win::Msg::Enable:
      if (m.wParam == 0) pressed_ = hot_ = keyPressed_ = false;
      Invalidate(false);
      return win::Handled(result, 0);
  }
  return false;
}

bool ButtonBase::OnKey(win::Key key, bool down) {
  if (key != win::Key::Return && key != win::Key::Space) return false;
  // A disabled button still swallows Enter and Space.
  if (!IsWindowEnabled()) return true;
  if (key == win::Key::Return) {
    if (down) Click(kKeyClickPoint);
    return true;
  }
  if (down) {
    // Auto-repeat sends further KeyDowns while Space is held; only the first changes the look.
    if (!keyPressed_) {
      keyPressed_ = true;
      Invalidate(false);
    }
    return true;
  }
  if (!keyPressed_) return true;  // the key went down before the button had the focus
  keyPressed_ = false;
  Click(kKeyClickPoint);
  return true;
}

void ButtonBase::OnLButtonDown(win::Point) {
  if (tabStop_ && win::GetFocus() != Handle()) win::SetFocus(Handle());
  pressed_ = true;
  inside_ = true;
  win::SetCapture(Handle());
  Invalidate(false);
}

void ButtonBase::OnLButtonUp(win::Point at) {
  if (!pressed_) return;
  // Cleared before the capture is released, so the CaptureChanged that follows finds no press to
  // cancel.
  pressed_ = false;
  const bool click = GetClientRect().Contains(at);
  if (win::GetCapture() == Handle()) win::ReleaseCapture();
  if (!click) {
    Invalidate(false);
    return;
  }
  Click(at);
}

void ButtonBase::Click(win::Point at) {
  // Asked before OnClick, which may change the state the answer depends on.
  const bool selects = ClickSelects(at);
  OnClick(at);
  if (selects && radio_) selected_ = true;
  Invalidate(false);
  // The parent may destroy the button while it handles the click: nothing of `this` is used after it.
  win::NotifyParentCommand(Handle(), win::Code::Clicked);
}

void ButtonBase::OnMouseMove(win::Point at) {
  const bool over = GetClientRect().Contains(at);
  // inside_ is followed only during a press: dragging out shows the normal look, dragging back the
  // pressed one.
  if (pressed_ && over != inside_) {
    inside_ = over;
    Invalidate(false);
  }
  if (over && !hot_) {
    hot_ = true;
    // Leave tracking ends once it has fired; OnMouseLeave clears hot_, so the next move over the
    // button requests it again.
    win::TrackMouseEvent(Handle(), win::Track::Leave);
    Invalidate(false);
  }
  OnMouseOver(over ? std::optional<win::Point>(at) : std::nullopt);
}

void ButtonBase::OnMouseLeave() {
  hot_ = false;
  OnMouseOver(std::nullopt);
  Invalidate(false);
}

}  // namespace view
