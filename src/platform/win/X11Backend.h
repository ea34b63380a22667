#pragma once

#include <memory>
#include <string>

#include "win/Screen.h"

namespace win {

// Shows the composed screen in a real X11 window of the screen's size and feeds its mouse and key
// events into Screen's input; the clipboard's text becomes the desktop's CLIPBOARD selection. Open returns
// null (with the reason in `error`) when no display can be opened. Install it with Screen::Get().SetBackend.
class X11Backend : public Backend {
 public:
  static std::unique_ptr<X11Backend> Open(const std::string& display, std::string* error = nullptr);
  ~X11Backend() override;

  void Present(const gfx::Surface& screen, const std::vector<gfx::Rect>& changed) override;
  void ScreenResized(gfx::Size size) override;
  void CursorChanged(Cursor cursor) override;
  // Takes the CLIPBOARD selection and serves the text to other programs (as UTF8_STRING) until another
  // program takes it. False when the server did not give the selection.
  bool OfferClipboardText(std::u16string_view text) override;
  void SetTitle(const std::string& utf8Title);
  // The X window id (for tools such as xdotool).
  unsigned long WindowId() const;
  // Processes pending X events now (the run loop also does it when the connection is readable).
  void ProcessEvents();

 private:
  X11Backend();
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace win
