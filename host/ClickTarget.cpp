/*
 * Resolves a click step's root and control id to a single visible window, or to a text saying why
 * it cannot. The root becomes an ordered list of places, each a subtree with a rule for what to
 * leave out, and the first place with a visible match settles the answer. The window tree is read
 * anew on each call and nothing is clicked, so a result holds only for the state at that moment.
 */
#include "ClickTarget.h"

#include <functional>
#include <vector>

#include "ScenarioRunner.h"
#include "gfx/Utf.h"
#include "win/Window.h"

namespace tarvel::host {

namespace {

using Skip = std::function<bool(win::WindowHandle)>;

// The windows under `root` (itself excluded) with control id `id`, visible or not, leaving out the
// subtrees that `skip` names.
void Collect(win::WindowHandle root, int id, const Skip& skip, std::vector<win::WindowHandle>& found) {
  for (win::WindowHandle child : win::GetChildWindows(root)) {
    if (skip(child)) continue;
    if (win::GetDlgCtrlID(child) == id) found.push_back(child);
    // A match is searched too, so a nested window with the same id counts as a second match.
    Collect(child, id, skip, found);
  }
}

struct Place {
  const char* name;
  win::WindowHandle root;
  Skip skip;
};

}  // namespace

std::variant<win::WindowHandle, std::string> FindClickTarget(ClickStep::Root root, int id,
                                                             win::WindowHandle frame, const HostBus& bus) {
  const std::string idText = "id " + std::to_string(id);
  const win::WindowHandle panel = bus.Panel();
  win::WindowHandle shownConnect = nullptr;
  for (win::WindowHandle child : win::GetChildWindows(panel)) {
    // With several visible connection windows, the last in child order is taken.
    if (bus.IsConnectWindow(child) && win::IsWindowVisible(child)) shownConnect = child;
  }
  const Skip nothing = [](win::WindowHandle) { return false; };
  // Connection windows are children of the panel, so without this rule their controls would count
  // as part of the device bar.
  const Skip connectWindows = [&bus](win::WindowHandle w) { return bus.IsConnectWindow(w); };
  const Skip thePanel = [panel](win::WindowHandle w) { return w == panel; };

  std::vector<Place> places;
  switch (root) {
    case ClickStep::Root::Dialog: {
      win::WindowHandle dialog = clicks::TopDialog(frame);
      if (dialog == nullptr) return std::string("no dialog is open");
      places.push_back({"the dialog", dialog, nothing});
      break;
    }
    case ClickStep::Root::Connect:
      if (shownConnect == nullptr) return std::string("no connection window is shown");
      places.push_back({"the connection window", shownConnect, nothing});
      break;
    case ClickStep::Root::Bar:
      if (panel == nullptr) return std::string("the panel is not shown");
      places.push_back({"the device bar", panel, connectWindows});
      break;
    case ClickStep::Root::Frame:
      // The skips keep the three places apart, so no window is found twice. An id visible in both
      // the connection window and the bar resolves to the connection window.
      if (shownConnect != nullptr) places.push_back({"the connection window", shownConnect, nothing});
      if (panel != nullptr) places.push_back({"the device bar", panel, connectWindows});
      places.push_back({"the frame", frame, thePanel});
      break;
  }

  bool sawHidden = false;
  for (const Place& place : places) {
    std::vector<win::WindowHandle> all;
    Collect(place.root, id, place.skip, all);
    std::vector<win::WindowHandle> visible;
    for (win::WindowHandle w : all) {
      if (win::IsWindowVisible(w)) visible.push_back(w);
    }
    // Hidden matches do not stop the search; they only change the final message if no later place
    // has a visible one.
    sawHidden = sawHidden || !all.empty();
    if (visible.size() == 1) return visible.front();
    // Ambiguity ends the search at once: two visible matches in the bar are an error even if the
    // rest of the frame holds exactly one.
    if (visible.size() > 1) {
      std::string names;
      for (win::WindowHandle w : visible) {
        const gfx::Rect r = win::GetWindowRect(w);
        names += names.empty() ? "" : ", ";
        names += "\"" + gfx::ToUtf8(win::GetWindowText(w)) + "\" at [" + std::to_string(r.x) + ", " +
                 std::to_string(r.y) + "] " + std::to_string(r.width) + " x " + std::to_string(r.height);
      }
      return std::to_string(visible.size()) + " windows with " + idText + " in " + place.name + " (" + names +
             "); the step must name one";
    }
  }
  if (sawHidden) return "the window with " + idText + " is hidden";
  // Every root but Frame adds exactly one place, so front() exists and names the whole area
  // searched.
  return "no window with " + idText + " in " +
         (root == ClickStep::Root::Frame ? "the frame" : places.front().name);
}

}  // namespace tarvel::host
