#pragma once

#include <optional>
#include <string>

#include "HostSession.h"
#include "RunOutput.h"
#include "Scenario.h"

namespace tarvel::host {

// Plays a scenario's steps on the virtual clock. Each step runs as an idle task of the innermost
// running loop, and queues the next one before it acts: a step that opens a modal dialog (a click on
// the Wi-Fi button) returns only when the dialog ends, and meanwhile the following steps run inside
// the dialog's loop, so a scenario can photograph and close it.
class ScenarioRunner {
 public:
  // The runner follows `transcript` for the scenario's "expect" steps.
  ScenarioRunner(const Scenario& scenario, HostSession& session, RunOutput& output, Transcript& transcript);
  ~ScenarioRunner();

  // True when every step ran; otherwise Error() names the step and the problem.
  bool Run();
  const std::string& Error() const { return error_; }

 private:
  void QueueStep(std::size_t index);
  void RunStep(std::size_t index);
  std::optional<std::string> Execute(const Step& step);
  void Finish();

  // One function per kind of step; an error text when the step cannot be done.
  std::optional<std::string> Do(const BindStep& s);
  std::optional<std::string> Do(const RenameStep& s);
  std::optional<std::string> Do(const StatusStep& s);
  std::optional<std::string> Do(const WifiCodeStep& s);
  std::optional<std::string> Do(const WifiConnectedStep& s);
  std::optional<std::string> Do(const ConnectViaWifiStep& s);
  std::optional<std::string> Do(const PermissionReplyStep& s);
  std::optional<std::string> Do(const LoadCheckStep& s);
  std::optional<std::string> Do(const ShowStep& s);
  std::optional<std::string> Do(const ResizeStep& s);
  std::optional<std::string> Do(const WaitStep& s);
  std::optional<std::string> Do(const ClickStep& s);
  std::optional<std::string> Do(const ScreenshotStep& s);
  std::optional<std::string> Do(const AnswerStep& s);
  std::optional<std::string> Do(const ExpectStep& s);
  // One window of an expect step: nullopt when it is as the step says.
  std::optional<std::string> Check(const WindowExpectation& w) const;

  const DeviceDescription& Description(const std::string& device) const {
    return scenario_.devices.at(device);
  }
  win::WindowHandle KeyOf(const std::string& device) const;

  const Scenario& scenario_;
  HostSession& session_;
  RunOutput& output_;
  Transcript& transcript_;
  ExchangeLog exchanged_;
  const Step* current_ = nullptr;
  bool finished_ = false;
  std::string error_;
};

// Screen points for the host's clicks.
namespace clicks {
// The point of the window that the mouse reaches: its centre, or else the first point on a grid over
// it where the window itself (then one of its children) is on top.
gfx::Point ReachablePoint(win::WindowHandle window);
// A press and release at a screen point, the loop served after each, as a user's click.
void ClickAt(gfx::Point screen);
// The top-most visible top-level window other than `frame` (an open dialog), or null.
win::WindowHandle TopDialog(win::WindowHandle frame);
}  // namespace clicks

}  // namespace tarvel::host
