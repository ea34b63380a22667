// Screenshots written as PNG files, the same for every back end: what the back end's screen shows, read
// through its Surface and CaptureWindow.

#include "gfx/Surface.h"
#include "win/Screen.h"
#include "win/detail/ThreadAffinity.h"

namespace win {

bool Screen::WriteScreenshot(const std::string& pngPath) {
  return detail::OnWindowThread("Screen::WriteScreenshot") && Surface().WritePng(pngPath);
}

bool Screen::WriteWindowScreenshot(WindowHandle window, const std::string& pngPath) {
  auto shot = CaptureWindow(window);
  return shot != nullptr && shot->WritePng(pngPath);
}

}  // namespace win
