#pragma once

#include <cstdint>
#include <optional>

#include "gfx/Colour.h"
#include "gfx/Font.h"
#include "win/Keys.h"
#include "win/Window.h"

namespace view {

class Tooltip;

// What every push button of the view library shares: a child window that is pressed by the left button
// and clicks when the button is released over it, sending its parent Msg::Command with its control id,
// Code::Clicked and its own window as sender. The press keeps the mouse captured, so a release outside
// the button gives no click. Buttons size themselves from their content; the owner only places them.
//
// Placement (`Init` of the derived buttons): a negative x places the button's right edge -x pixels left
// of the parent's client right edge, a negative y its bottom edge -y pixels above the parent's client
// bottom; zero and positive values are plain positions. When the content changes size later (SetText),
// the anchored edges stay where they are.
//
// Keyboard: a focused button clicks on Enter, and on Space when the key comes up (pressed look while it
// is down), as a Win32 push button; in a dialog it answers GetDlgCode with DlgCode::PushButton, so Enter
// presses it (Msg::Click) rather than the default button. Every button is a tab stop unless
// SetTabStop(false) comes before it is created: its window carries Style::TabStop, a dialog's Tab visits
// it, and it takes the focus when it is pressed.
class ButtonBase : public win::Window {
 public:
  // The DPI factor the button scales its images and built-in gaps with (margins and corner sizes are
  // taken as given, in pixels). Set it before Init.
  void SetDpiScale(float scale);
  float DpiScale() const { return dpiScale_; }

  // The colour painted behind the button's shape (it shows in rounded corners). Without one the parent
  // shows through.
  void SetBackgroundColor(gfx::Colour colour);
  void SetBkgColor(gfx::Colour colour) { SetBackgroundColor(colour); }

  // Radio behaviour: a click leaves a radio button in its selected look; a plain button shows the
  // selected look only while pressed.
  void SetRadio(bool radio) { radio_ = radio; }
  bool IsRadio() const { return radio_; }

  // The selected look (also what a click on a radio button leaves) and the normal look.
  void SetPressedStatus();
  void ResetStatus();
  bool IsSelected() const { return selected_; }
  // Whether the left button is down on the button right now (the mouse over it), or Space is held.
  bool IsPressed() const { return (pressed_ && inside_) || keyPressed_; }
  bool IsHot() const { return hot_; }

  // Style::TabStop on the button's window (the default); set it before the window is created.
  void SetTabStop(bool tabStop) { tabStop_ = tabStop; }
  // The tooltip the button relays its mouse messages to (a tool of it by the button's window), as
  // Win32's subclassing tools; null for none. The tooltip must outlive the button or be unset first.
  void SetTooltip(Tooltip* tooltip) { tooltip_ = tooltip; }

 protected:
  ButtonBase() = default;

  // Creates the visible child window (at the origin, 0 x 0 until the content sizes it).
  win::WindowHandle CreateButtonWindow(win::WindowHandle parent, int id);
  // Places the button by the negative-position rule with its content size.
  void Place(int x, int y);
  // The content size changed: resize, keeping the anchored edges (or the top-left corner).
  void Resize();
  // The size the content needs (derived buttons measure their text and images).
  virtual gfx::Size ContentSize() const = 0;
  virtual void PaintButton(gfx::Canvas& canvas, const win::Rect& client) = 0;
  // Called with the point of the release just before the click is sent; the default does nothing. A
  // key's click comes with kKeyClickPoint, outside the button.
  static constexpr win::Point kKeyClickPoint{-1, -1};
  virtual void OnClick(win::Point /*at*/) {}
  // Whether a click at this point changes the look (a radio button's selection); the default is true.
  virtual bool ClickSelects(win::Point /*at*/) const { return true; }
  // The mouse moved over the button (client point), for parts that react to it.
  virtual void OnMouseOver(std::optional<win::Point> /*at*/) {}

  // Whether the button shows its selected look now: selected, or pressed (the mouse over it, or Space).
  bool ShowsSelectedLook() const { return selected_ || IsPressed(); }
  std::optional<gfx::Colour> OuterBackground() const { return outerBackground_; }
  int Scaled(int length) const { return static_cast<int>(static_cast<float>(length) * dpiScale_); }

  bool ProcessMessage(const win::Message& m, win::Result& result) override;

 private:
  void OnLButtonDown(win::Point at);
  void OnLButtonUp(win::Point at);
  void OnMouseMove(win::Point at);
  void OnMouseLeave();
  // Enter and Space; other keys are not the button's (false).
  bool OnKey(win::Key key, bool down);
  // Updates the state a click changes, then tells the parent.
  void Click(win::Point at);

  float dpiScale_ = 1.0f;
  std::optional<gfx::Colour> outerBackground_;
  bool radio_ = false;
  bool selected_ = false;
  bool pressed_ = false;
  bool inside_ = false;
  bool hot_ = false;
  bool keyPressed_ = false;  // Space is down on the focused button
  bool tabStop_ = true;
  Tooltip* tooltip_ = nullptr;
  std::optional<win::Point> position_;  // as given to Init, kept until the window exists
  bool anchorRight_ = false;
  bool anchorBottom_ = false;
};

// The font a button draws with when its owner gave none.
const gfx::Font& DefaultButtonFont();

}  // namespace view
