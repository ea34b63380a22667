// The interactive frame on Linux: an X11 window that shows the composed screen and feeds its input.
#include <cstdio>
#include <cstdlib>

#include "Interactive.h"
#include "win/Screen.h"
#include "win/X11Backend.h"

namespace tarvel::host {

std::optional<std::string> ShowOnDesktop(win::WindowHandle /*frame*/, std::string* error) {
  const char* display = std::getenv("DISPLAY");
  auto backend = win::X11Backend::Open(display != nullptr ? display : "", error);
  if (backend == nullptr) {
    *error = "needs an X11 display: " + *error;
    return std::nullopt;
  }
  backend->SetTitle("Tarvel Suite - tarvel-host");
  char name[48];
  std::snprintf(name, sizeof name, "X11 window 0x%lx", backend->WindowId());
  win::Screen::Get().SetBackend(std::move(backend));
  return name;
}

}  // namespace tarvel::host
