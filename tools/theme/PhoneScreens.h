#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "gfx/Canvas.h"

// Stylised phone settings screens: the raw material of every guide picture and brand screenshot.
namespace theme {

struct ScreenRow {
  enum class Trail { None, Chevron, SwitchOff, SwitchOn, RadioOff, RadioOn };
  std::string title;
  std::string detail;  // a grey second line
  Trail trail = Trail::None;
  std::optional<gfx::Colour> icon;  // a round coloured icon in front of the title
  bool highlight = false;           // the row the guide points at
  bool tap = false;                 // a touch mark on the row (on its switch when it has one)
  std::string tapLabel;             // a bubble beside the touch mark, e.g. "x7"
  bool heading = false;             // a small section heading instead of a row
};

struct ScreenDialog {
  std::string title;
  std::string body;
  std::string checkbox;  // a ticked option under the body, none when empty
  std::vector<std::string> buttons;
  int primary = -1;  // the button the guide points at
};

struct SettingsPage {
  std::string title;
  bool back = false;  // a back arrow before the title
  std::vector<ScreenRow> rows;
  std::optional<ScreenDialog> dialog;
  std::string toast;  // a short message at the bottom
};

// Row builders, so that screens read as lists.
inline ScreenRow Row(std::string title, ScreenRow::Trail trail = ScreenRow::Trail::Chevron,
                     std::optional<gfx::Colour> icon = std::nullopt) {
  ScreenRow row;
  row.title = std::move(title);
  row.trail = trail;
  row.icon = icon;
  return row;
}
inline ScreenRow Info(std::string title, std::string detail) {
  ScreenRow row = Row(std::move(title), ScreenRow::Trail::None);
  row.detail = std::move(detail);
  return row;
}
inline ScreenRow Heading(std::string title) {
  ScreenRow row = Row(std::move(title), ScreenRow::Trail::None);
  row.heading = true;
  return row;
}
inline ScreenRow Switch(std::string title, std::string detail, bool on,
                        std::optional<gfx::Colour> icon = std::nullopt) {
  ScreenRow row = Row(std::move(title), on ? ScreenRow::Trail::SwitchOn : ScreenRow::Trail::SwitchOff, icon);
  row.detail = std::move(detail);
  return row;
}
inline ScreenRow Radio(std::string title, bool on) {
  return Row(std::move(title), on ? ScreenRow::Trail::RadioOn : ScreenRow::Trail::RadioOff);
}
// The row the guide points at: highlighted, with a touch mark (and a bubble such as "x7").
inline ScreenRow Pointed(ScreenRow row, std::string tapLabel = "") {
  row.highlight = true;
  row.tap = true;
  row.tapLabel = std::move(tapLabel);
  return row;
}
inline ScreenRow Highlighted(ScreenRow row) {
  row.highlight = true;
  return row;
}

// The phone's prompt when a computer asks for USB debugging; `confirm` is its accept button.
inline ScreenDialog AllowUsbDebuggingDialog(std::string confirm) {
  return ScreenDialog{"Allow USB debugging?",
                      "The computer's RSA key fingerprint is:\n3A:9F:61:C2:0B:7E:44:D8",
                      "Always allow this computer",
                      {"Cancel", std::move(confirm)},
                      1};
}

// Draws the screen into `screen`; sizes follow the screen's width (200 pixels is the reference).
void DrawSettingsScreen(gfx::Canvas& canvas, const gfx::Rect& screen, const SettingsPage& page);

// The phone's status bar alone (time, signal, battery), for pictures with screens of their own.
int DrawStatusBar(gfx::Canvas& canvas, const gfx::Rect& screen, bool dark = false);

// A calm app screen: status bar, accent header and a few content rows drawn as soft bars.
void DrawAppScreen(gfx::Canvas& canvas, const gfx::Rect& screen);

// A phone filling a picture of `size`, the page on its screen (the prompts and the guide steps).
void PaintPhoneWithPage(gfx::Canvas& canvas, gfx::Size size, const SettingsPage& page);

}  // namespace theme
