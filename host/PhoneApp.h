#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tarvel::host {

// The phone app's side of the permission protocol, as the interactive host plays it: the answer that
// grants everything a request or check of the module names. {"method":"request","permissionTypes":
// ["ReadMessage","SendMessage"]} is answered {"method":"request","result":{"ReadMessage":1,
// "SendMessage":1}}. Nullopt for a text that is not such a request.
std::optional<std::string> GrantingAnswer(std::string_view requestText);

}  // namespace tarvel::host
