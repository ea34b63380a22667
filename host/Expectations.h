#pragma once

#include <rapidjson/document.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvel::host {

// "windows" of "expect": what one window of the page must be like at the step. It is named as a click
// names its window: a control id looked for where "in" says, or a phone's entry button.
struct WindowExpectation {
  std::string in = "frame";
  std::optional<int> id;
  std::optional<std::string> device;
  std::optional<bool> shown;     // visible, with every window it lies in
  std::optional<bool> enabled;   // its own disabled style (as Win32)
  std::optional<bool> selected;  // a phone's: its connection window is the one shown
};

// "expect": the records that must have been exchanged since the previous "expect" step (or the start),
// and those that must not have been. Each pattern is a JSON object in the transcript's own terms: its
// "name", optionally "from" ("module" or "host"), and any other fields with the values they must
// have (objects match the members they name, lists match element by element).
struct ExpectStep {
  std::vector<std::string> records;  // each must match a line, in this order
  std::vector<std::string> absent;   // none may match any line
  // The top-most open dialog at this step, named by the text key of its title ("" when none may be
  // open): what the module shows without telling the host, such as its Notice dialog. The key goes
  // through the run's catalogue, so one scenario holds in every language.
  std::optional<std::string> dialog;
  std::optional<std::string> clipboard;  // the text (UTF-8) the clipboard must hold now
  std::vector<WindowExpectation> windows;
};

// A pattern's problem (for the scenario reader), or nullopt when it is one.
std::optional<std::string> CheckRecordPattern(const rapidjson::Value& pattern);

// The transcript lines written since the last check: what an "expect" step looks at.
class ExchangeLog {
 public:
  // Lengths in patterns ("width", "height", a rectangle's "left" ... "bottom") are written at scale 1;
  // a line's length matches when it lies within one scaled pixel of the pattern's times `scale`.
  explicit ExchangeLog(float scale = 1.0f) : scale_(scale) {}
  void Add(std::string_view line) { lines_.emplace_back(line); }
  // Checks the step against the lines since the last check, then starts a new stretch. The problem,
  // or nullopt when the step holds.
  std::optional<std::string> Check(const ExpectStep& step);

 private:
  float scale_;
  std::vector<std::string> lines_;
};

}  // namespace tarvel::host
