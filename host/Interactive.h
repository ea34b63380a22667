#pragma once

#include <filesystem>
#include <string>

#include "HostSession.h"
#include "OutputFolder.h"

namespace tarvel::host {

// --interactive: the frame in a real X11 window on the real clock. Mouse input reaches the module's
// windows; keys and the frame's strip send the host's own events. The transcript (already open) and
// screenshots go straight into `out`, each listed in its manifest. Returns the exit code.
int RunInteractive(HostSession& session, ListedFolder& out);

}  // namespace tarvel::host
