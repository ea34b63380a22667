#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace tarvel::host {

// The command line of tarvel-host. Empty paths mean "the default" (found by AssetPaths).
struct HostOptions {
  bool help = false;
  bool interactive = false;
  std::string scenario;  // --scenario FILE
  std::string out;       // --out DIR
  std::string theme;     // --theme DIR
  std::string settings;  // --settings DIR
  std::string locale;    // --locale DIR: <lang>/LC_MESSAGES/Tarvel.mo
  std::string lang = "en";
  float scale = 1.0f;  // --scale: the DPI factor the host answers
};

// The parsed options, or the message of the first problem.
std::variant<HostOptions, std::string> ParseOptions(const std::vector<std::string>& args);

// The text of --help.
std::string UsageText();

}  // namespace tarvel::host
