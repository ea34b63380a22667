#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "gfx/Colour.h"
#include "gfx/Font.h"
#include "view/ButtonBase.h"

namespace tarvel {

// The text tab of the USB-debugging guide, one per guide entry: a push button that paints itself as a
// tab with rounded top corners (or a plain rectangle), white with black text when idle and in the
// accent colour with white text while hot or selected. Its size follows its text (SetText).
//
// The owner sets the look members right after creating it, then calls SetText, then places it; placed
// narrower than its text, it shows the text shortened with "…". It
// changes the selection by setting `state` and repainting; a press selects the switch itself. A press
// that ends without a click (released outside, capture lost) gives back the state it had before.
class DebugSwitchButton : public view::ButtonBase {
 public:
  enum State { Normal = 0, Selected = 1, Hot = 2 };

  DebugSwitchButton();
  ~DebugSwitchButton() override;

  // Creates the button as a child (child, clip siblings, clip children, visible when asked) with its
  // control id; its size comes with SetText.
  win::WindowHandle Create(win::WindowHandle parent, int id, bool visible);

  // Idle look white and black, the accent look `accent` and white; then the button measures the text
  // and resizes itself at the parent's origin.
  void SetText(std::u16string_view text, gfx::Colour accent);
  std::u16string Text() const { return GetWindowText(); }

  // Look, written by the owner (colours drawn opaque). The font is the button's own default until the
  // owner gives one of its own, which stays the owner's.
  bool sticky = true;  // a selected switch keeps its look while the mouse comes and goes
  const gfx::Font* font = nullptr;
  gfx::Colour textColour = gfx::Colour::FromGdi(0x000000);  // of the current state, set by each paint
  gfx::Colour normalBackground = gfx::Colour::FromGdi(0xFFFFFF);
  gfx::Colour normalTextColour = gfx::Colour::FromGdi(0x000000);
  gfx::Colour accentBackground = gfx::Colour::FromGdi(0xFFFFFF);
  gfx::Colour accentTextColour = gfx::Colour::FromGdi(0xFFFFFF);
  int hMargin = 10;  // pixels around the text, taken as given
  int vMargin = 10;
  int width = 0;  // measured by SetText
  int height = 0;
  State state = Normal;
  bool rounded = false;
  int cornerRadius = 6;
  std::optional<gfx::Colour> borderColour;  // none draws no outline
  gfx::Colour outerBackground = gfx::Colour::FromGdi(0xFFFFFF);
  bool shown = true;  // whether the owner wants it visible

 protected:
  bool ProcessMessage(const win::Message& m, win::Result& result) override;
  gfx::Size ContentSize() const override { return gfx::Size{width, height}; }
  void PaintButton(gfx::Canvas& canvas, const win::Rect& client) override;
  void OnMouseOver(std::optional<win::Point> at) override;

 private:
  void OnLButtonDown();
  void EndPress(bool clicked);
  void SetState(State next);

  gfx::Font defaultFont_;
  bool mouseInside_ = false;
  std::optional<State> stateBeforePress_;
};

}  // namespace tarvel
