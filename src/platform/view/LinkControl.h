#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "gfx/Colour.h"
#include "gfx/Font.h"
#include "view/LinkMarkup.h"
#include "win/Window.h"

namespace view {

// The window class name the module's texts call the link control by.
inline constexpr std::u16string_view kLinkControlClass = u"SysLink";

// The link control: a word-wrapped text (its window text, in the markup of LinkMarkup.h) whose anchors
// are drawn underlined in the link colour. A left click on an anchor (press and release on the same
// anchor) sends the parent Msg::Notify with a win::LinkNotify: code Notification::Click, the anchor's
// index, its ID and its HREF target. The hand cursor shows over anchors.
//
// Create it as any window: link.Create(parent, rect, markup, win::Style::Child | ..., 0, id). Before
// painting it asks its parent for colours with Msg::CtlColorStatic (defaults: black text, white opaque
// background, its own font); a solid brush in the answer fills the background, the hollow brush leaves
// the parent showing (unless the background mode stays opaque, which fills the background colour).
class LinkControl : public win::Window {
 public:
  LinkControl();

  // Replaces the markup (the window text) and repaints.
  void SetMarkup(std::u16string_view markup);
  void SetFont(const gfx::Font* font, bool redraw = true);
  const gfx::Font& Font() const;
  // Colour of anchors (default 0x0066CC as RGB). With default colours the anchors take the text colour
  // of the parent's colour answer instead (Win32 LIS_DEFAULTCOLORS).
  void SetLinkColour(gfx::Colour colour);
  void SetLinkDefaultColours(bool useTextColour);

  // The parsed markup (of the window text, which SetWindowText may also change).
  const ParsedLinkText& Parsed() const;
  // The shown text (the markup without its tags).
  const std::u16string& Text() const { return Parsed().text; }

  // The height the text takes when wrapped at `width` (LM_GETIDEALHEIGHT), and the size at most
  // `maxWidth` wide (LM_GETIDEALSIZE; no limit with gfx::kUnboundedWidth).
  int GetIdealHeight(int width) const;
  gfx::Size GetIdealSize(int maxWidth) const;
  // The client rectangle of the first line of an anchor's shown text (empty for a bad index).
  win::Rect LinkBounds(int index) const;
  // The anchor under a client point, or -1.
  int LinkAtPoint(win::Point at) const;

 protected:
  bool ProcessMessage(const win::Message& m, win::Result& result) override;

 private:
  // Parses the window text again when it changed behind the control's back.
  void Sync() const;
  void Paint();
  void OnLButtonDown(win::Point at);
  void OnLButtonUp(win::Point at);
  void OnMouseMove(win::Point at);

  const gfx::Font* font_ = nullptr;
  mutable std::u16string markup_;
  mutable ParsedLinkText parsed_;
  gfx::Colour linkColour_ = gfx::Colour::FromRgb(0x00, 0x66, 0xCC);
  bool defaultColours_ = false;
  int pressedLink_ = -1;
};

}  // namespace view
