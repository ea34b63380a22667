#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gfx/Colour.h"
#include "gfx/Font.h"
#include "gfx/StyledText.h"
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
// Keyboard: a link control with an anchor is a tab stop (Create adds Style::TabStop); focused, Enter (in
// a dialog through Msg::Click, it answers DlgCode::PushButton) and Space press its first anchor, with the
// same notification as a click.
//
// Create it as any window: link.Create(parent, rect, markup, win::Style::Child | ..., 0, id). Before
// painting it asks its parent for colours with Msg::CtlColorStatic (defaults: black text, white opaque
// background, its own font); a solid brush in the answer fills the background, the hollow brush leaves
// the parent showing (unless the background mode stays opaque, which fills the background colour).
class LinkControl : public win::Window {
 public:
  LinkControl();
  ~LinkControl() override;

  // Window::Create, with Style::TabStop when the markup has an anchor.
  win::WindowHandle Create(win::WindowHandle parent, const win::Rect& rect, std::u16string_view markup,
                           std::uint32_t style = win::Style::StandardChild, std::uint32_t exStyle = 0,
                           int id = 0);

  // Replaces the markup (the window text, also through win::SetWindowText) and repaints.
  void SetMarkup(std::u16string_view markup);
  void SetFont(const gfx::Font* font, bool redraw = true);
  const gfx::Font& Font() const;
  // Colour of anchors (default 0x0066CC as RGB). With default colours the anchors take the text colour
  // of the parent's colour answer instead (Win32 LIS_DEFAULTCOLORS).
  void SetLinkColour(gfx::Colour colour);
  void SetLinkDefaultColours(bool useTextColour);

  // The parsed markup of the window text.
  const ParsedLinkText& Parsed() const { return parsed_; }
  // The shown text (the markup without its tags).
  const std::u16string& Text() const { return parsed_.text; }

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
  void Parse(std::u16string_view markup);
  std::vector<gfx::TextRun> Runs(std::optional<gfx::Colour> linkColour) const;
  // The text laid out in that font and width, kept until one of them, the runs' colour or the text
  // changes (a mouse move hit-tests the layout the last paint drew).
  const gfx::StyledTextLayout& Layout(const gfx::Font& font, int width,
                                      std::optional<gfx::Colour> linkColour) const;
  const gfx::StyledTextLayout& ShownLayout() const;
  void Paint();
  void OnLButtonDown(win::Point at);
  void OnLButtonUp(win::Point at);
  bool OnSetCursor();
  bool OnKey(win::Key key, bool down);
  // Sends the parent the click notification of an anchor.
  void NotifyClick(int link);

  const gfx::Font* font_ = nullptr;
  ParsedLinkText parsed_;  // of the window text, parsed again whenever SetText changes it
  mutable std::unique_ptr<gfx::StyledTextLayout> layout_;
  mutable std::optional<gfx::Colour> layoutColour_;
  struct IdealSize {
    gfx::Font font;
    int width;
    gfx::Size size;
  };
  mutable std::optional<IdealSize> idealSize_;  // the last size asked for at another width than layout_'s
  gfx::Colour linkColour_ = gfx::Colour::FromRgb(0x00, 0x66, 0xCC);
  bool defaultColours_ = false;
  int pressedLink_ = -1;
};

}  // namespace view
