#pragma once

#include <filesystem>
#include <string>

#include "HostBus.h"

namespace tarvel::host {

// The module library's file name on this system: libtarvel.so, tarvel.dll.
const char* ModuleFileName();

// Loads the module library and finds its one export (dlopen and dlsym, LoadLibraryW and GetProcAddress:
// host/posix/, host/win32/). The library stays loaded for the life of the process: the module keeps its
// panel in a global and never destroys it. Null with a message that names the file when it cannot.
RegisterFunction LoadModule(const std::filesystem::path& path, std::string* error);

}  // namespace tarvel::host
