#pragma once

// The command names with the one test a receiver makes on a record. Public beside HostAbi.h.

#include <cstring>

#include "CommandNames.h"
#include "HostAbi.h"

namespace tarvel::command {

// Whether a record names the given command (compared byte for byte, as the bus does).
inline bool Is(const CommandRequest& request, const char* name) {
  return request.name != nullptr && std::strcmp(request.name, name) == 0;
}

}  // namespace tarvel::command
