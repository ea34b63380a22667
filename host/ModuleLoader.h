#pragma once

#include <string>

#include "HostBus.h"

namespace tarvel::host {

// Loads libtarvel.so and finds its one export. The library stays loaded for the life of the process:
// the module keeps its panel in a global and never destroys it.
RegisterFunction LoadModule(const std::string& path, std::string* error);

}  // namespace tarvel::host
