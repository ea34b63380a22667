#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "Expectations.h"

namespace tarvel::host {

// A phone of a scenario: the texts of its DeviceInfo block.
struct DeviceDescription {
  std::u16string id;          // device identifier (offset 0)
  std::string vendor;         // vendor key (offset 96)
  std::string secondNarrow;   // offset 120
  std::u16string name;        // display name, first choice (offset 220)
  std::u16string secondName;  // offset 196
  std::u16string thirdName;   // offset 172
  std::u16string renameName;  // offset 268
};

// --- Host commands ---
struct BindStep {  // "LIBTARVEL_COMMAND_UPDATE_DEVICE_INFO", code 2
  std::string device;
};
struct RenameStep {  // "LIBTARVEL_COMMAND_UPDATE_DEVICE_INFO", code 0, after changing the named texts
  std::string device;
  std::optional<std::u16string> name, secondName, thirdName, renameName;
};
struct StatusStep {  // "LIBTARVEL_COMMAND_SWITCH_CONNECT"
  std::string device;
  int code = 0;                                // offset 64
  int phase = 1;                               // offset 32: 1 or 3
  std::optional<std::u16string> text;          // offset 24
  std::int64_t totalBytes = 0, doneBytes = 0;  // offsets 88, 96
  std::optional<std::string> narrowText;       // offset 20, malloc'd (code 7; the module frees it)
  std::optional<std::u16string> copyText;      // offset 40, malloc'd (code 14; the module frees it)
};
struct WifiCodeStep {  // "LIBTARVEL_COMMAND_PRESS_WIFI_BUTTON" with a WifiCodeUpdate
  std::u16string address;
  std::int32_t number = 0;
};
struct WifiConnectedStep {};   // "LIBTARVEL_COMMAND_WIFI_CONNECTED"
struct ConnectViaWifiStep {};  // "LIBTARVEL_COMMAND_CONNECT_VIA_WIFI"
struct PermissionReplyStep {   // REQUEST_APP_PERMISSION_ACCESS or UPDATE_APP_PERMISSION_ACCESS_STATUS
  std::string device;
  bool statusReply = false;            // "command": "status"
  std::string json;                    // the reply text
  std::optional<std::int64_t> length;  // "length": the value at 64 (else the text's size)
};
struct LoadCheckStep {  // "LIBTARVEL_COMMAND_DO_CHECK_TYPE_PERMISSION_FOR_LOAD"
  std::string device;
  int code = 0;
  std::string replyName;
};
struct ShowStep {  // "LIBTARVEL_COMMAND_SHOW_WINDOW" again: 0 hides, 5 shows
  int command = 5;
};
struct ResizeStep {  // the frame's new size; the host sends "LIBTARVEL_COMMAND_CHANGE_SIZE"
  int width = 0, height = 0;
};

// --- Host actions ---
struct WaitStep {  // the virtual clock moves on
  std::int64_t ms = 0;
};
struct ClickStep {
  // "in": where "id" is looked for. Frame: the shown connection window, then the device bar, then the
  // rest of the frame; Connect and Bar: only there; Dialog: the top-most open dialog.
  enum class Root { Frame, Connect, Bar, Dialog };
  Root root = Root::Frame;
  std::optional<int> controlId;       // "id"
  std::optional<std::string> device;  // "device": the entry button of that phone
  // "at": a point in the found window's client area (negative: from its right or bottom edge).
  std::optional<std::pair<int, int>> at;
  // "link": the anchor of that index in the found link control, pressed at the middle of its first
  // line (wherever the language's text puts it).
  std::optional<int> link;
};
// A click's or an expectation's "in" ("frame", "connect", "bar", "dialog"); nullopt for another text.
std::optional<ClickStep::Root> ClickRootNamed(const std::string& in);

struct ScreenshotStep {
  std::string name;  // file name part: letters, digits, "-", "_"
  std::string caption;
  bool wholeScreen = false;  // "of": "screen" (else the host frame with everything above it)
};
struct AnswerStep {  // the host's answer to "LIBTARVEL_COMMAND_REMOVE_DEVICE" from now on
  std::int64_t removeDevice = 0;
};

using StepAction = std::variant<BindStep, RenameStep, StatusStep, WifiCodeStep, WifiConnectedStep,
                                ConnectViaWifiStep, PermissionReplyStep, LoadCheckStep, ShowStep, ResizeStep,
                                WaitStep, ClickStep, ScreenshotStep, AnswerStep, ExpectStep>;

struct Step {
  int number = 0;    // 1-based, as messages name it
  std::string verb;  // the "do" text
  StepAction action;
};

struct Scenario {
  std::string file;
  std::string title;
  std::map<std::string, DeviceDescription> devices;
  std::vector<Step> steps;
};

// Reads and checks a whole scenario before anything runs. The error names the file, the step and the
// problem.
std::variant<Scenario, std::string> LoadScenario(const std::string& path);
std::variant<Scenario, std::string> ParseScenario(const std::string& file, const std::string& text);

}  // namespace tarvel::host
