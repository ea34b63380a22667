/*
 * Shows a small text popup near the cursor once the mouse has rested over a registered window.
 * RelayEvent turns a mouse move into a pending tool and two timers; the show timer hands that tool
 * to Show, while the watch timer polls the cursor during both the wait and the display. Pop is the
 * common way back to idle: it clears both tools, stops both timers and hides the popup. Paint
 * looks the text up by the shown tool at drawing time.
 */
#include "view/Tooltip.h"

#include <algorithm>

#include "gfx/Canvas.h"
#include "gfx/Text.h"
#include "view/ControlPaint.h"
#include "win/Screen.h"

namespace view {

namespace {

constexpr int kWatchIntervalMs = 100;
constexpr int kPadding = 6;
constexpr int kMaxTipWidth = 360;
constexpr int kCursorGap = 18;  // below the cursor, clear of its arrow

const gfx::Font& DefaultTipFont() {
  static const gfx::Font font(14, gfx::FontWeight::Normal);
  return font;
}

}  // namespace

Tooltip::Tooltip() = default;

win::WindowHandle Tooltip::CreateTooltip(win::WindowHandle owner) {
  return Create(owner, win::Rect{}, {}, win::Style::Popup, win::ExStyle::TopMost | win::ExStyle::Transparent);
}

bool Tooltip::AddTool(win::WindowHandle tool, std::u16string_view text) {
  if (!win::IsWindow(tool)) return false;
  tools_[tool] = std::u16string(text);
  return true;
}

void Tooltip::DelTool(win::WindowHandle tool) {
  // Done before the erase, so that neither a timer nor a visible tip still refers to the removed
  // tool.
  if (shownTool_ == tool || pendingTool_ == tool) Pop();
  tools_.erase(tool);
}

void Tooltip::UpdateTipText(win::WindowHandle tool, std::u16string_view text) {
  auto it = tools_.find(tool);
  if (it == tools_.end()) return;
  it->second = text;
  // Show measures the new text; it also moves the tip to the current cursor position and restarts
  // the auto-pop count.
  if (shownTool_ == tool && IsTipShown()) Show(tool);
}

std::u16string Tooltip::GetToolText(win::WindowHandle tool) const {
  auto it = tools_.find(tool);
  return it != tools_.end() ? it->second : std::u16string();
}

bool Tooltip::IsTipShown() const { return IsWindowVisible(); }

std::u16string Tooltip::ShownText() const {
  return IsTipShown() ? GetToolText(shownTool_) : std::u16string();
}

const gfx::Font& Tooltip::Font() const { return font_ != nullptr ? *font_ : DefaultTipFont(); }

void Tooltip::RelayEvent(const win::Message& m) {
  if (!IsWindow() || tools_.find(m.window) == tools_.end()) return;
  switch (m.id) {
    case win::Msg::MouseMove:
      if (IsTipShown() && shownTool_ == m.window) return;  // stays while the mouse moves over its tool
      // Must come before the assignment below, since Pop clears pendingTool_ and stops both
      // timers.
      if (IsTipShown()) Pop();
      // Each move restarts the wait: the tip shows when the mouse has rested.
      pendingTool_ = m.window;
      SetTimer(kShowTimer, initialDelayMs_);
      SetTimer(kWatchTimer, kWatchIntervalMs);
      return;
    case win::Msg::LButtonDown:
    case win::Msg::RButtonDown:
    case win::Msg::LButtonDblClk:
    case win::Msg::MouseLeave: Pop(); return;
  }
}

void Tooltip::Pop() {
  pendingTool_ = nullptr;
  KillTimer(kShowTimer);
  KillTimer(kWatchTimer);
  if (IsTipShown()) ShowWindow(false);
  shownTool_ = nullptr;
}

bool Tooltip::CursorOverTool(win::WindowHandle tool) const {
  if (!win::IsWindowVisible(tool)) return false;
  // Over the tool or one of its children.
  const win::WindowHandle hit = win::Screen::Get().WindowFromPoint(win::GetCursorPos());
  return hit == tool || win::IsChild(tool, hit);
}

void Tooltip::OnTimer(int id) {
  win::WindowHandle watched = id == kShowTimer ? pendingTool_ : (IsTipShown() ? shownTool_ : pendingTool_);
  if (watched == nullptr || !CursorOverTool(watched)) {
    Pop();
    return;
  }
  if (id == kShowTimer) {
    KillTimer(kShowTimer);
    // If Show returns early for an empty text, the next watch tick finds no tool here and Pop
    // stops the remaining timer.
    pendingTool_ = nullptr;
    Show(watched);
    return;
  }
  if (IsTipShown()) {
    // Counts ticks instead of reading a clock: 50 ticks of 100 ms reach the 5000 ms limit. Mouse
    // moves over the tool do not reset the count.
    shownMs_ += kWatchIntervalMs;
    if (shownMs_ >= kAutoPopMs) Pop();
  }
}

void Tooltip::Show(win::WindowHandle tool) {
  const std::u16string text = GetToolText(tool);
  if (text.empty()) return;
  shownTool_ = tool;
  shownMs_ = 0;
  const gfx::Size textSize = gfx::MeasureText(text, Font(), kMaxTipWidth).Ceil();
  gfx::Size size{textSize.width + 2 * kPadding, textSize.height + 2 * kPadding};
  const win::Point cursor = win::GetCursorPos();
  const gfx::Size screen = win::Screen::Get().GetSize();
  // std::clamp needs an upper bound no lower than its lower one, hence the max for a tip wider
  // than the screen. On a 1920-pixel screen, a 112-pixel tip with the cursor at 1900 starts at
  // 1808.
  int x = std::clamp(cursor.x, 0, std::max(0, screen.width - size.width));
  int y = cursor.y + kCursorGap;
  // Without room below, the tip flips above the cursor: at cursor y 1070 on a 1080-pixel screen, a
  // 29-pixel tip would start at 1088, so it starts at 1037.
  if (y + size.height > screen.height) y = std::max(0, cursor.y - size.height - 4);
  MoveWindow(win::Rect{x, y, size.width, size.height});
  win::SetZOrder(Handle(), win::ZOrder::Top);
  ShowWindow(true);
  Invalidate(false);
  SetTimer(kWatchTimer, kWatchIntervalMs);
}

bool Tooltip::ProcessMessage(const win::Message& m, win::Result& result) {
  switch (m.id) {
    case win::Msg::Paint: Paint(); return win::Handled(result, 0);
    case win::Msg::EraseBackground: return win::Handled(result, 1);
    case win::Msg::Timer: OnTimer(m.TimerId()); return win::Handled(result, 0);
  }
  return false;
}

void Tooltip::Paint() {
  win::PaintScope scope(Handle());
  const win::Rect client = scope.ClientRect();
  gfx::Canvas& canvas = scope.Canvas();
  paint::Body(canvas, client, gfx::Colour::FromRgb(0xFF, 0xFF, 0xF4), 0, 0,
              gfx::Colour::FromRgb(0xB0, 0xB0, 0xA8));
  canvas.DrawText(ShownText(), Font(), gfx::Colour::FromRgb(0x33, 0x33, 0x33),
                  client.Inset(kPadding, kPadding), gfx::TextFormat::Wrapped());
}

}  // namespace view
