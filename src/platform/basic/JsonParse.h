#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <rapidjson/document.h>

// Parsing JSON from outside (settings files, scenario files, replies of the phone app) with limits that
// RapidJSON does not have by itself: a bound on nesting, so that neither the parse nor code that walks
// the document recursively runs out of stack, and optionally strict member names.
struct JsonParseLimits {
  int maxDepth = 64;  // objects and arrays inside each other; the root counts as 1
  // Refuse an object with two members of the same name, and member names holding a NUL character
  // (code that compares names as C strings would see them cut short).
  bool strictNames = false;
};

struct JsonParseError {
  std::size_t offset = 0;  // in bytes from the start of the text
  std::string reason;      // English, e.g. "nested deeper than 64 levels"
};

// Parses the whole of `text` (UTF-8; a NUL byte is a character like any other, not the end) into
// `document`. Nothing on success; the error otherwise, and `document` is then null.
std::optional<JsonParseError> ParseJson(rapidjson::Document& document, std::string_view text,
                                        const JsonParseLimits& limits = {});
