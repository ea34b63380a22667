/*
 * Turns the command-line arguments into a HostOptions or into one message. ParseOptions walks the
 * arguments once, left to right; an option with a value pulls the next argument through a local
 * helper, which moves the loop's index on. Scale and language are checked here for range and form,
 * while files and folders are stored as given. A rule that joins two options is checked after the
 * walk, so their order does not matter.
 */
#include "Options.h"

#include <charconv>
#include <cmath>

namespace tarvel::host {

namespace {

// The same bounds are written out in UsageText and in the --scale message of ParseOptions; change
// them together.
constexpr float kMinScale = 0.5f;
constexpr float kMaxScale = 3.0f;

std::optional<float> ParseScale(const std::string& text) {
  float value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // The whole text must be the number: "1.5x" stops before the end and is refused. from_chars also
  // reads "nan", which would slip through the range test below because both comparisons with it
  // are false.
  if (ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
  if (value < kMinScale || value > kMaxScale) return std::nullopt;
  return value;
}

// A language names a catalogue folder: letters, digits, "_", "-", "@" only (never a path).
bool IsLanguageName(const std::string& lang) {
  // "pt_BR" and "sr@latin" pass; a dot does not, so neither ".." nor "en.UTF-8" is a name.
  if (lang.empty() || lang.size() > 32) return false;
  for (char c : lang) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                    c == '-' || c == '@';
    if (!ok) return false;
  }
  return true;
}

}  // namespace

std::string UsageText() {
  return "Usage: tarvel-host [options]\n"
         "\n"
         "The reference host of the Tarvel device page: loads libtarvel.so, plays a scenario of host\n"
         "commands, clicks and waits on a virtual clock, and writes screenshots, a contact sheet and a\n"
         "transcript of every record exchanged with the module.\n"
         "\n"
         "Options:\n"
         "  --help              show this text\n"
         "  --scenario FILE     the scenario to play (default: the bundled usb.json)\n"
         "  --out DIR           the output folder (default: ./tarvel-output/<scenario name>)\n"
         "  --scale FACTOR      the DPI factor answered to the module, 0.5 to 3 (default 1)\n"
         "  --lang LANG         the catalogue language (default en; the languages there are: below)\n"
         "  --theme DIR         another theme folder\n"
         "  --settings DIR      another settings folder (url.json, UsbDebug.json)\n"
         "  --locale DIR        another catalogue folder (LANG/LC_MESSAGES/Tarvel.mo)\n"
         "  --interactive       show the page in an X11 window ($DISPLAY) and drive it by hand:\n"
         "                      P plug a phone, N next status, W Wi-Fi code, C Wi-Fi connected,\n"
         "                      G grant permissions, S screenshot, Q quit (or the strip's buttons)\n"
         "\n"
         "The scenario format is described in docs/host.md.\n";
}

std::variant<HostOptions, std::string> ParseOptions(const std::vector<std::string>& args) {
  // `args` starts with the first option, without the program's name: whatever stands at index 0 is
  // read as an option. An option given twice keeps its last value.
  HostOptions options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Takes the next argument whatever it looks like, so "--out --help" sets the folder to
    // "--help". An empty argument counts as missing, because an empty field already means the
    // default.
    auto value = [&](std::string& into) -> std::optional<std::string> {
      if (i + 1 >= args.size() || args[i + 1].empty()) return arg + " needs a value";
      into = args[++i];
      return std::nullopt;
    };
    std::optional<std::string> problem;
    if (arg == "--help" || arg == "-h") {
      // The walk goes on after --help, so a bad argument beside it is still reported.
      options.help = true;
    } else if (arg == "--interactive") {
      options.interactive = true;
    } else if (arg == "--scenario") {
      problem = value(options.scenario);
    } else if (arg == "--out") {
      problem = value(options.out);
    } else if (arg == "--theme") {
      problem = value(options.theme);
    } else if (arg == "--settings") {
      problem = value(options.settings);
    } else if (arg == "--locale") {
      problem = value(options.locale);
    } else if (arg == "--lang") {
      problem = value(options.lang);
      if (!problem && !IsLanguageName(options.lang)) problem = "--lang: not a language name: " + options.lang;
    } else if (arg == "--scale") {
      std::string text;
      problem = value(text);
      if (!problem) {
        const auto scale = ParseScale(text);
        if (!scale) return "--scale: expected a number from 0.5 to 3, got " + text;
        options.scale = *scale;
      }
    } else {
      return "unknown option " + arg + " (see --help)";
    }
    if (problem) return *problem;
  }
  if (options.interactive && !options.scenario.empty()) {
    return "--interactive drives the page by hand; it does not take --scenario";
  }
  return options;
}

}  // namespace tarvel::host
