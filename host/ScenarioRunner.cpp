/*
 * Plays a parsed scenario against a host session as a chain of idle tasks: each task queues its
 * successor and hands its step to the matching Do overload. Commands leave through the session's
 * bus and clicks and screenshots go through the virtual screen, while expectations read windows,
 * the clipboard and the log of exchanged lines. A handler reports trouble by returning a text,
 * which goes into error_ and ends the run through Finish. Handlers find a phone by the key the bus
 * holds for its identifier, so steps that need an entry or a block must come after the step that
 * binds it.
 */
#include "ScenarioRunner.h"

#include <tarvel/Commands.h>
#include "ClickTarget.h"
#include "gfx/Utf.h"
#include "i18n/Translations.h"
#include "view/LinkControl.h"
#include "win/Clipboard.h"
#include "win/RunLoop.h"
#include "win/Screen.h"

namespace tarvel::host {

namespace clicks {

gfx::Point ReachablePoint(win::WindowHandle window) {
  const gfx::Rect rect = win::GetWindowRect(window);
  auto reaches = [&](gfx::Point p, bool childrenCount) {
    const win::WindowHandle hit = win::Screen::Get().WindowFromPoint(p);
    // A child on top counts only in the second pass, so a bare spot of the window is preferred to
    // one of its controls.
    return hit == window || (childrenCount && win::IsChild(window, hit));
  };
  const gfx::Point centre{rect.x + rect.width / 2, rect.y + rect.height / 2};
  constexpr int kGrid = 16;
  for (bool childrenCount : {false, true}) {
    if (reaches(centre, childrenCount)) return centre;
    for (int j = 0; j < kGrid; ++j) {
      for (int i = 0; i < kGrid; ++i) {
        // Takes the middle of each grid cell, which keeps the point off the far edges: a width of
        // 160 gives offsets 5, 15 and so on up to 155.
        const gfx::Point p{rect.x + (2 * i + 1) * rect.width / (2 * kGrid),
                           rect.y + (2 * j + 1) * rect.height / (2 * kGrid)};
        if (reaches(p, childrenCount)) return p;
      }
    }
  }
  // Nothing reaches the window, for instance because it is fully covered. The caller gets the
  // centre all the same and is not told.
  return centre;
}

void ClickAt(gfx::Point screen) {
  win::Screen& s = win::Screen::Get();
  s.MouseMove(screen);
  // The move is served before the press, so whatever the window does on hover has happened by
  // then.
  win::RunLoop::Get().RunUntilIdle();
  s.MouseDown(screen);
  win::RunLoop::Get().RunUntilIdle();
  s.MouseUp(screen);
  win::RunLoop::Get().RunUntilIdle();
}

win::WindowHandle TopDialog(win::WindowHandle frame) {
  const auto windows = win::GetTopLevelWindows();
  // Walks the list from its end, which relies on GetTopLevelWindows listing the top-most window
  // last.
  for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
    if (*it == frame || !win::IsWindowVisible(*it)) continue;
    // Windows with the Transparent style are passed over, so one lying above a dialog does not
    // hide it from this search.
    if ((win::GetExStyle(*it) & win::ExStyle::Transparent) != 0) continue;
    return *it;
  }
  return nullptr;
}

}  // namespace clicks

ScenarioRunner::ScenarioRunner(const Scenario& scenario, HostSession& session, RunOutput& output,
                               Transcript& transcript)
    : scenario_(scenario),
      session_(session),
      output_(output),
      transcript_(transcript),
      exchanged_(session.Scale()) {
  // The listener captures this, so the runner must stay at its address and the transcript must
  // outlive it. Lines written before construction do not reach exchanged_.
  transcript_.SetLineListener([this](std::string_view line) { exchanged_.Add(line); });
}

// Without this the transcript would go on calling into a destroyed runner.
ScenarioRunner::~ScenarioRunner() { transcript_.SetLineListener(nullptr); }

// One runner plays one scenario once: finished_ is never reset, so steps queued by a second call
// would return at once.
bool ScenarioRunner::Run() {
  auto& loop = win::RunLoop::Get();
  loop.RunUntilIdle();
  QueueStep(0);
  loop.RunUntil([this] { return finished_; });
  // Finish only posts its close messages; this serves those still waiting before the result is
  // read.
  loop.RunUntilIdle();
  // Steps count from 1, so 0 keeps later traffic from being counted under the last step.
  session_.Bus().SetStep(0);
  return error_.empty();
}

void ScenarioRunner::QueueStep(std::size_t index) {
  win::RunLoop::Get().PostIdleTask([this, index] { RunStep(index); });
}

void ScenarioRunner::RunStep(std::size_t index) {
  // A failing step has already queued its successor, and that task ends here without acting.
  if (finished_) return;
  // The task after the last step ends the run: with 5 steps, index 5 calls Finish. It may run
  // inside a dialog that an earlier step still holds open.
  if (index >= scenario_.steps.size()) {
    Finish();
    return;
  }
  const Step& step = scenario_.steps[index];
  // Queued first, so that it runs inside a modal loop this step may open.
  QueueStep(index + 1);
  current_ = &step;
  session_.Bus().SetStep(step.number);
  if (std::optional<std::string> problem = Execute(step)) {
    // Takes the number from this step, not from the bus: later steps may have run inside its modal
    // loop and moved the bus's number on.
    error_ = scenario_.file + ": step " + std::to_string(step.number) + " (" + step.verb + "): " + *problem;
    Finish();
  }
}

std::optional<std::string> ScenarioRunner::Execute(const Step& step) {
  // The variant's type selects the overload, so a new alternative in StepAction does not compile
  // until it has a Do.
  auto result = std::visit([this](const auto& action) { return Do(action); }, step.action);
  win::RunLoop::Get().RunUntilIdle();
  return result;
}

void ScenarioRunner::Finish() {
  // Set before anything is posted, so steps still queued do nothing while the dialogs close.
  finished_ = true;
  // Dialogs still open when the scenario ends are closed, so that their loops return.
  win::WindowHandle frame = session_.Frame().Handle();
  for (win::WindowHandle w : win::GetTopLevelWindows()) {
    // Posted, not sent, so each window handles the close from a running loop and not inside this
    // call.
    if (w != frame && win::IsWindowVisible(w)) win::PostMessage(w, win::Msg::Close);
  }
  win::RunLoop::Get().WakeUp();
}

// Null while the bus has no entry for the phone. A name absent from the scenario throws instead,
// since Description uses map::at.
win::WindowHandle ScenarioRunner::KeyOf(const std::string& device) const {
  return session_.Bus().DeviceKeyOf(Description(device).id);
}

// --- Host commands ---

std::optional<std::string> ScenarioRunner::Do(const BindStep& s) {
  DeviceInfoBlock& block = session_.Device(Description(s.device));
  session_.Bus().UpdateDeviceInfo(2, block, KeyOf(s.device));
  // Looked up again because the update above can create the entry; on a first bind the key passed
  // to it may still be null.
  if (win::WindowHandle key = KeyOf(s.device)) {
    session_.Panes().SetDeviceName(session_.Bus().ConnectWindowOf(key), block.Description().name);
  }
  return std::nullopt;
}

std::optional<std::string> ScenarioRunner::Do(const RenameStep& s) {
  DeviceInfoBlock* block = session_.FindDevice(Description(s.device).id);
  if (block == nullptr) return "the phone \"" + s.device + "\" was never bound";
  // Starts from the block's current texts, so a text the step leaves unset keeps its value from
  // earlier renames, while one set to empty replaces it.
  DeviceDescription description = block->Description();
  if (s.name) description.name = *s.name;
  if (s.secondName) description.secondName = *s.secondName;
  if (s.thirdName) description.thirdName = *s.thirdName;
  if (s.renameName) description.renameName = *s.renameName;
  // The block must change before the command goes out, because the command carries the block.
  block->Update(description);
  session_.Bus().UpdateDeviceInfo(0, *block, KeyOf(s.device));
  return std::nullopt;
}

std::optional<std::string> ScenarioRunner::Do(const StatusStep& s) {
  win::WindowHandle key = KeyOf(s.device);
  DeviceInfoBlock* block = session_.FindDevice(Description(s.device).id);
  // A status names its device by the entry the module bound it to.
  if (block == nullptr) return "the phone \"" + s.device + "\" has no entry (bind it first)";
  if (key == nullptr)
    return "the phone \"" + s.device + "\" was bound, but the module gave it no entry (see its message)";
  session_.Bus().SwitchConnect(s, *block, key);
  return std::nullopt;
}

std::optional<std::string> ScenarioRunner::Do(const WifiCodeStep& s) {
  session_.Bus().PressWifiButton(s.address, s.number);
  return std::nullopt;
}

std::optional<std::string> ScenarioRunner::Do(const WifiConnectedStep&) {
  session_.Bus().SendPlain(command::kWifiConnected);
  return std::nullopt;
}

std::optional<std::string> ScenarioRunner::Do(const ConnectViaWifiStep&) {
  session_.Bus().SendPlain(command::kConnectViaWifi);
  return std::nullopt;
}

std::optional<std::string> ScenarioRunner::Do(const PermissionReplyStep& s) {
  // Addressed by the phone's identifier, not its key, so unlike a status this step does not ask
  // for an entry first.
  session_.Bus().PermissionReply(s.statusReply, Description(s.device).id, s.json, s.length);
  return std::nullopt;
}

std::optional<std::string> ScenarioRunner::Do(const LoadCheckStep& s) {
  session_.Bus().LoadCheck(Description(s.device).id, s.code, s.replyName);
  return std::nullopt;
}

std::optional<std::string> ScenarioRunner::Do(const ShowStep& s) {
  const gfx::Rect panel = session_.Frame().PanelRect();
  // HostRect takes edges, not a size: a panel at 10, 20 measuring 300 by 200 is passed as 10, 20,
  // 310, 220.
  session_.Bus().ShowWindow(s.command, session_.Frame().Handle(),
                            HostRect{panel.x, panel.y, panel.x + panel.width, panel.y + panel.height});
  return std::nullopt;
}

std::optional<std::string> ScenarioRunner::Do(const ResizeStep& s) {
  // Sizes are written for scale 1, like the first frame and the click points.
  session_.Resize(session_.Scaled(s.width), session_.Scaled(s.height));
  return std::nullopt;
}

// --- Host actions ---

std::optional<std::string> ScenarioRunner::Do(const WaitStep& s) {
  win::RunLoop::Get().AdvanceBy(s.ms);
  return std::nullopt;
}

std::optional<std::string> ScenarioRunner::Do(const ClickStep& s) {
  const win::WindowHandle frame = session_.Frame().Handle();
  win::WindowHandle target = frame;
  // An id wins over a device, and both win over a bare dialog root. With none of them the frame
  // itself is the target, even for the Connect and Bar roots.
  if (s.controlId) {
    auto found = FindClickTarget(s.root, *s.controlId, frame, session_.Bus());
    if (auto* problem = std::get_if<std::string>(&found)) return *problem;
    target = std::get<win::WindowHandle>(found);
  } else if (s.device) {
    target = KeyOf(*s.device);
    if (target == nullptr) return "the phone \"" + *s.device + "\" has no entry";
  } else if (s.root == ClickStep::Root::Dialog) {
    target = clicks::TopDialog(frame);
    if (target == nullptr) return std::string("no dialog is open");
  }
  if (!win::IsWindowVisible(target)) return std::string("the window to click is hidden");
  gfx::Point screen;
  if (s.link) {
    // An anchor is found where the text put it, so the click holds in every language.
    auto* control = dynamic_cast<view::LinkControl*>(win::FromHandle(target));
    if (control == nullptr) return std::string("the window to click is not a link control");
    const gfx::Rect anchor = control->LinkBounds(*s.link);
    // An empty rectangle is taken to mean that the control has no anchor with that index.
    if (anchor.IsEmpty()) return "the link control has no anchor " + std::to_string(*s.link);
    screen =
        win::ClientToScreen(target, gfx::Point{anchor.x + anchor.width / 2, anchor.y + anchor.height / 2});
  } else if (s.at) {
    // Points are written for scale 1, like the frame's sizes, so one scenario plays at every scale.
    const gfx::Rect client = win::GetClientRect(target);
    const int x = session_.Scaled(s.at->first);
    const int y = session_.Scaled(s.at->second);
    // Scaling comes before the edge is applied: in a client 400 wide at scale 2, -10 becomes -20
    // and then 380, while 10 becomes 20.
    const gfx::Point p{x < 0 ? client.width + x : x, y < 0 ? client.height + y : y};
    if (!client.Contains(p))
      return "the point [" + std::to_string(s.at->first) + ", " + std::to_string(s.at->second) +
             "] is outside the window";
    screen = win::ClientToScreen(target, p);
  } else {
    // Only this default looks for an uncovered spot; a link or an explicit point is pressed where
    // it lies, whatever is on top.
    screen = clicks::ReachablePoint(target);
  }
  clicks::ClickAt(screen);
  return std::nullopt;
}

std::optional<std::string> ScenarioRunner::Do(const ScreenshotStep& s) {
  win::RunLoop::Get().RunUntilIdle();
  const std::filesystem::path file = output_.NextShotPath(s.name);
  win::Screen& screen = win::Screen::Get();
  const bool written = s.wholeScreen ? screen.WriteScreenshot(file.string())
                                     : screen.WriteWindowScreenshot(session_.Frame().Handle(), file.string());
  if (!written) return "cannot write " + file.string();
  // The count is read before the shot is added, so the first is labelled 1. A failed write returns
  // earlier and uses up no number.
  output_.AddShot({file, std::to_string(output_.ShotCount() + 1) + ". " + s.name, s.caption});
  return std::nullopt;
}

std::optional<std::string> ScenarioRunner::Do(const ExpectStep& s) {
  // The checks run in a fixed order and the first mismatch is the one reported. A dialog text that
  // is present but empty expects that no dialog is open.
  if (s.dialog) {
    win::RunLoop::Get().RunUntilIdle();
    const win::WindowHandle top = clicks::TopDialog(session_.Frame().Handle());
    const std::string open = top != nullptr ? gfx::ToUtf8(win::GetWindowText(top)) : std::string();
    const std::string title =
        s.dialog->empty() ? std::string() : gfx::ToUtf8(wxGetTranslation(s.dialog->c_str()));
    if (open != title) {
      const auto named = [](const std::string& text) { return text.empty() ? "none" : "\"" + text + "\""; };
      std::string expected = named(title);
      // Names the untranslated title as well when the language changed it, so the message can be
      // matched to the scenario's text.
      if (title != *s.dialog) expected += " (\"" + *s.dialog + "\")";
      return "expected the open dialog " + expected + "; open: " + named(open);
    }
  }
  if (s.clipboard) {
    const std::string held = gfx::ToUtf8(win::GetClipboardText());
    if (held != *s.clipboard)
      return "expected the clipboard to hold \"" + *s.clipboard + "\"; it holds \"" + held + "\"";
  }
  if (!s.windows.empty()) win::RunLoop::Get().RunUntilIdle();
  for (const WindowExpectation& w : s.windows) {
    if (auto problem = Check(w)) return problem;
  }
  return exchanged_.Check(s);
}

std::optional<std::string> ScenarioRunner::Check(const WindowExpectation& w) const {
  const std::string name =
      w.device ? "the phone \"" + *w.device + "\"'s entry" : "window " + std::to_string(*w.id);
  win::WindowHandle window = nullptr;
  if (w.device) {
    window = KeyOf(*w.device);
    if (window == nullptr) return "expected " + name + "; the phone has no entry";
  } else {
    // Only shown windows are found by id: one that is not found counts as not shown.
    auto found = FindClickTarget(*ClickRootNamed(w.in), *w.id, session_.Frame().Handle(), session_.Bus());
    if (auto* problem = std::get_if<std::string>(&found)) {
      // Comparing the optional with false holds only if the step wrote false; unset does not
      // match. An expected enabled state still fails, since there is no window to ask.
      if (w.shown == false && !w.enabled) return std::nullopt;
      return "expected " + name + " " + (w.shown == false ? "hidden" : "shown") + ": " + *problem;
    }
    window = std::get<win::WindowHandle>(found);
  }
  const auto state = [&](const char* what, std::optional<bool> expected,
                         bool actual) -> std::optional<std::string> {
    // An unset expectation passes. For window 12, expecting false and finding true gives "expected
    // window 12 not shown; it is".
    if (!expected || *expected == actual) return std::nullopt;
    return "expected " + name + (*expected ? " " : " not ") + what + "; it is" + (actual ? "" : " not");
  };
  if (auto problem = state("shown", w.shown, win::IsWindowVisible(window))) return problem;
  if (auto problem = state("enabled", w.enabled, win::IsWindowEnabled(window))) return problem;
  if (w.selected) {
    // Selection is not read from the entry itself: an entry counts as selected while its
    // connection window is visible, and as not selected if it has none.
    const win::WindowHandle connect = session_.Bus().ConnectWindowOf(window);
    if (auto problem = state("selected", w.selected, connect != nullptr && win::IsWindowVisible(connect)))
      return problem;
  }
  return std::nullopt;
}

std::optional<std::string> ScenarioRunner::Do(const AnswerStep& s) {
  // Only stores the answer, so this step must come before the one that makes the module ask.
  session_.Bus().SetRemoveDeviceAnswer(s.removeDevice);
  return std::nullopt;
}

}  // namespace tarvel::host
