#pragma once

#include <map>
#include <string>
#include <string_view>

#include "gfx/Font.h"
#include "win/Window.h"

namespace view {

// The window class name the module's texts call the tooltip by.
inline constexpr std::u16string_view kTooltipClass = u"tooltips_class32";

// Tooltips: one tool per window (the id-is-window kind) with its text. The tool's owner relays its
// mouse messages (RelayEvent); when the mouse has rested over the tool for the initial delay, the tip
// pops up below and right of the cursor in a top-most popup that the mouse passes through. It goes away
// when the mouse leaves the tool, on a button press, after the auto-pop time, or with Pop.
class Tooltip : public win::Window {
 public:
  static constexpr int kInitialDelayMs = 500;
  static constexpr int kAutoPopMs = 5000;

  Tooltip();

  // Creates the (hidden) tip popup, owned by `owner`.
  win::WindowHandle CreateTooltip(win::WindowHandle owner);

  bool AddTool(win::WindowHandle tool, std::u16string_view text);
  void DelTool(win::WindowHandle tool);
  void UpdateTipText(win::WindowHandle tool, std::u16string_view text);
  // The tool's text (empty for a window that is no tool).
  std::u16string GetToolText(win::WindowHandle tool) const;

  // Mouse messages of a tool, as its window received them.
  void RelayEvent(const win::Message& m);
  void SetInitialDelay(int ms) { initialDelayMs_ = ms; }
  void SetFont(const gfx::Font* font) { font_ = font; }

  bool IsTipShown() const;
  // The tool whose tip shows (null when none) and the text it shows.
  win::WindowHandle ShownTool() const { return IsTipShown() ? shownTool_ : nullptr; }
  std::u16string ShownText() const;
  void Pop();

 protected:
  bool ProcessMessage(const win::Message& m, win::Result& result) override;

 private:
  enum TimerId { kShowTimer = 1, kWatchTimer = 2 };
  void OnTimer(int id);
  void Show(win::WindowHandle tool);
  void Paint();
  bool CursorOverTool(win::WindowHandle tool) const;
  const gfx::Font& Font() const;

  std::map<win::WindowHandle, std::u16string> tools_;
  const gfx::Font* font_ = nullptr;
  int initialDelayMs_ = kInitialDelayMs;
  win::WindowHandle pendingTool_ = nullptr;
  win::WindowHandle shownTool_ = nullptr;
  int shownMs_ = 0;
};

}  // namespace view
