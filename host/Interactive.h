#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "HostSession.h"
#include "OutputFolder.h"

namespace tarvel::host {

// --interactive: the frame in a real window of the desktop on the real clock. Mouse input reaches the
// module's windows; keys and the frame's strip send the host's own events. The transcript (already open) and
// screenshots go straight into `out`, each listed in its manifest. Returns the exit code.
int RunInteractive(HostSession& session, ListedFolder& out);

// Puts the frame on the system's desktop, titled, where a person sees and drives it: an X11 window of
// $DISPLAY that shows our composed screen (host/posix/), or the frame's own top-level window
// (host/win32/). Answers how the window is named ("X11 window 0x1a00002"), or nothing with `error`
// saying what is missing.
std::optional<std::string> ShowOnDesktop(win::WindowHandle frame, std::string* error);

}  // namespace tarvel::host
