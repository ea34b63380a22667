#pragma once

#include <string>
#include <variant>

#include "HostBus.h"
#include "Scenario.h"
#include "win/WindowHandle.h"

namespace tarvel::host {

// The one window a click step's "id" names, or the reason there is none. An id is looked for where
// "in" says; by default in the shown connection window first (whose main button is 5000, as is the
// first device entry's), then in the device bar, then in the rest of the frame. Several visible
// windows with the id in the same place are an error that names them.
std::variant<win::WindowHandle, std::string> FindClickTarget(ClickStep::Root root, int id,
                                                             win::WindowHandle frame, const HostBus& bus);

}  // namespace tarvel::host
