// The interactive frame on Windows: the frame is a real top-level window already; it gets its title
// and comes to the front.
#include <windows.h>

#include <cstdio>

#include "Interactive.h"

namespace tarvel::host {

std::optional<std::string> ShowOnDesktop(win::WindowHandle frame, std::string* error) {
  HWND window = reinterpret_cast<HWND>(frame);
  if (!::IsWindow(window)) {
    *error = "has no frame window to show";
    return std::nullopt;
  }
  ::SetWindowTextW(window, L"Tarvel Suite - tarvel-host");
  ::ShowWindow(window, SW_SHOW);
  ::SetForegroundWindow(window);
  char name[48];
  std::snprintf(name, sizeof name, "Win32 window 0x%lx",
                static_cast<unsigned long>(reinterpret_cast<UINT_PTR>(window)));
  return name;
}

}  // namespace tarvel::host
