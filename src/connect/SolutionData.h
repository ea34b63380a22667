#pragma once

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "controls/DebugSwitchButton.h"
#include "win/WindowHandle.h"

namespace tarvel {

// What one connection window keeps of one solution for its whole life: a switch per guide entry (in
// guide order; null for an entry that got none, see ConnectWindow::kLastGuideSwitchId), the switches by
// window handle, the selected switch, and each entry's page (0 or 1).
struct SolutionData {
  std::vector<std::unique_ptr<DebugSwitchButton>> switches;
  std::map<win::WindowHandle, DebugSwitchButton*> switchesByHandle;
  std::optional<win::WindowHandle> guideSelection;
  std::vector<int> pages;

  // The index of the selected entry, if a switch is selected.
  std::optional<std::size_t> SelectedIndex() const {
    if (!guideSelection) return std::nullopt;
    for (std::size_t i = 0; i < switches.size(); ++i) {
      if (switches[i] && switches[i]->Handle() == *guideSelection) return i;
    }
    return std::nullopt;
  }
};

}  // namespace tarvel
