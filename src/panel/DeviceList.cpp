// The device list of the panel: entries, binding, selection, removal and the bar layout.

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "connect/ConnectWindow.h"
#include "gfx/Text.h"
#include "gfx/Utf.h"
#include "module/Commands.h"
#include "module/DeviceInfo.h"
#include "module/Module.h"
#include "module/Resources.h"
#include "panel/DevicePanel.h"

namespace tarvel {
namespace {

constexpr gfx::Colour kEntryText = gfx::Colour::FromGdi(0x7F7F7F);
constexpr gfx::Colour kSelectedText = gfx::Colour::FromGdi(0x000000);

}  // namespace

// --- Look-ups ---

view::SwitchImageButton* DevicePanel::EntryOf(win::WindowHandle deviceKey) const {
  const auto it = deviceButtons_.buttons.find(deviceKey);
  return it != deviceButtons_.buttons.end() ? it->second.get() : nullptr;
}

view::SwitchImageButton* DevicePanel::CurrentEntry() const {
  return deviceButtons_.current ? EntryOf(*deviceButtons_.current) : nullptr;
}

ConnectWindow* DevicePanel::ConnectionWindowOfEntry(const view::SwitchImageButton* entry) const {
  const auto it = connectionWindows_.find(entry);
  return it != connectionWindows_.end() ? it->second.get() : nullptr;
}

ConnectWindow* DevicePanel::ConnectionWindowOf(const std::u16string& deviceId) const {
  const auto it = entriesById_.find(deviceId);
  return it != entriesById_.end() ? ConnectionWindowOfEntry(it->second) : nullptr;
}

std::optional<std::u16string> DevicePanel::BoundIdOf(const view::SwitchImageButton* entry) const {
  const auto it = boundIds_.find(entry);
  if (it == boundIds_.end()) return std::nullopt;
  return it->second;
}

// --- Entries ---

void DevicePanel::ApplyEntryLook(view::SwitchImageButton& button, std::u16string_view text) {
  button.SetImageDeleteNormal(deleteNormal_);
  button.SetImageDeletePressed(deletePressed_);
  button.SetHMargin(Scaled(20));
  button.SetVMargin(Scaled(1));
  button.SetBackgroundColor(barColour_);
  button.SetColorBorder(barColour_);
  button.Init(0, 0, text, barColour_, kEntryText, entryImage_, selectedColour_, kSelectedText, entryImage_);
}

view::SwitchImageButton* DevicePanel::AddDeviceEntry(std::u16string_view name,
                                                     const std::optional<std::u16string>& deviceId) {
  const std::optional<int> id = entryIds_.Take();
  nextEntryId = entryIds_.Next().value_or(0);
  if (!id) return nullptr;  // all entry ids in use: the bar takes no more entries

  const std::u16string_view text = name.empty() ? std::u16string_view(noDeviceText_) : name;
  selectedColour_ = GetGdiColour("color:tarvel:devicelist:selected:background");

  auto button = std::make_unique<view::SwitchImageButton>();
  button->SetDpiScale(g_dpiScale);
  button->CreateButton(Handle(), barFont_, *id);
  ApplyEntryLook(*button, text);
  view::SwitchImageButton* entry = button.get();
  RememberEntryWidth(entry);
  deviceButtons_.buttons.emplace(entry->Handle(), std::move(button));
  deviceButtons_.order.push_back(entry);
  LayoutEntriesFrom(static_cast<int>(deviceButtons_.order.size()) - 1);

  auto window = std::make_unique<ConnectWindow>();
  window->SetDeviceKey(entry->Handle());
  window->SetStatusSections(&statusSections_);
  const gfx::Rect client = GetClientRect();
  window->CreateHidden(Handle(),
                       gfx::Rect::FromLTRB(0, barHeight_, client.width, std::max(barHeight_, client.height)));
  window->Attach(this);
  ConnectWindow* connectWindow = window.get();
  connectionWindows_.emplace(entry, std::move(window));

  // Recorded before the host hears of the entry: it may answer by calling back with this very device.
  if (deviceId) {
    entriesById_[*deviceId] = entry;
    boundIds_[entry] = *deviceId;
  } else {
    unboundPool_.push_back(entry);
  }

  BindingRecord binding;
  std::memset(&binding, 0, sizeof binding);
  binding.entryButton = entry->Handle();
  binding.connectWindow = connectWindow->Handle();
  CommandRequest request = NewRequest(command::kBindingButton);
  request.pointer = &binding;
  SendCommand(request);
  return entry;
}

void DevicePanel::SetEntryText(view::SwitchImageButton* entry, std::u16string_view text) {
  if (entry == nullptr) return;
  entry->SetText(text);
  RememberEntryWidth(entry);
  const auto& order = deviceButtons_.order;
  const auto it = std::find(order.begin(), order.end(), entry);
  const int from = it != order.end() ? static_cast<int>(it - order.begin()) : -1;
  LayoutEntriesFrom(from);
}

void DevicePanel::LayoutEntriesFrom(int from) { LayoutEntries(from, Scaled(2), Scaled(3), Scaled(4)); }

void DevicePanel::RememberEntryWidth(const view::SwitchImageButton* entry) {
  // The button has just sized itself to its text.
  const int natural = win::GetWindowRelativeRect(entry->Handle()).width;
  int least = natural;
  if (barFont_ != nullptr && !entry->Text().empty()) {
    const int text = gfx::MeasureText(entry->Text(), *barFont_).Ceil().width;
    const int ellipsis = gfx::MeasureText(u"\u2026", *barFont_).Ceil().width;
    least = std::clamp(natural - text + ellipsis, 0, natural);
  }
  entryWidths_[entry] = {natural, least};
}

std::vector<int> DevicePanel::FittedEntryWidths(int x0, int gap, int limit) const {
  const auto& order = deviceButtons_.order;
  std::vector<int> natural, least;
  for (const view::SwitchImageButton* entry : order) {
    const auto it = entryWidths_.find(entry);
    const EntryWidth width = it != entryWidths_.end() ? it->second : EntryWidth{};
    natural.push_back(width.natural);
    least.push_back(width.least);
  }
  const int room = limit - x0 - gap * std::max(0, static_cast<int>(order.size()) - 1);
  auto total = [&](int cap) {
    long long sum = 0;
    for (std::size_t i = 0; i < natural.size(); ++i) sum += std::max(least[i], std::min(natural[i], cap));
    return sum;
  };
  const int widest = natural.empty() ? 0 : *std::max_element(natural.begin(), natural.end());
  if (total(widest) <= room) return natural;
  // The widest names give way first: the largest cap on the widths that lets the bar fit.
  int low = 0, high = widest;
  while (low < high) {
    const int cap = low + (high - low + 1) / 2;
    if (total(cap) <= room) {
      low = cap;
    } else {
      high = cap - 1;
    }
  }
  std::vector<int> fitted;
  for (std::size_t i = 0; i < natural.size(); ++i)
    fitted.push_back(std::max(least[i], std::min(natural[i], low)));
  return fitted;
}

// The entries never run under the Wi-Fi button: names are shortened with "…" (widest first) and an
// entry that does not fit even then is hidden until there is room again. Entries before `from` keep
// their place unless the shortening moved them.
void DevicePanel::LayoutEntries(int from, int x0, int y, int gap) {
  const int limit = GetClientRect().width - Scaled(10) - wifiButton_.GetClientRect().width - gap;
  const std::vector<int> widths = FittedEntryWidths(x0, gap, limit);
  int x = x0;
  for (std::size_t i = 0; i < deviceButtons_.order.size(); ++i) {
    view::SwitchImageButton* entry = deviceButtons_.order[i];
    const gfx::Rect placed = win::GetWindowRelativeRect(entry->Handle());
    const gfx::Rect target{x, y, widths[i], placed.height};
    if (from <= 0 || static_cast<int>(i) >= from || target != placed) entry->MoveWindow(target, true);
    const bool fits = target.Right() <= limit;
    const bool shown = (win::GetStyle(entry->Handle()) & win::Style::Visible) != 0;
    if (shown != fits) entry->ShowWindow(fits);
    x = target.Right() + gap;
  }
}

// --- Selection ---

void DevicePanel::SelectEntry(win::WindowHandle buttonWindow) {
  view::SwitchImageButton* entry = EntryOf(buttonWindow);
  if (entry == nullptr) return;
  if (entry->IsDelete()) {
    AskToRemove(buttonWindow);
    return;
  }
  ShowSelection(entry);
}

// The program's own selections: the look first (a click gives it by itself), and no delete-mark check,
// since IsDelete still describes the button's last click.
void DevicePanel::SelectByProgram(view::SwitchImageButton* entry) {
  entry->SetPressedStatus();
  ShowSelection(entry);
}

void DevicePanel::ShowSelection(view::SwitchImageButton* entry) {
  view::SwitchImageButton* previous = CurrentEntry();
  if (previous == entry) return;
  if (previous != nullptr) {
    deviceButtons_.current.reset();
    previous->ResetStatus();
  }
  deviceButtons_.current = entry->Handle();

  ConnectWindow* window = ConnectionWindowOfEntry(entry);
  if (window == nullptr) return;
  // A window that was not current missed the panel's resizes.
  const gfx::Rect content = ContentRect();
  if (win::GetWindowRelativeRect(window->Handle()) != content) window->MoveWindow(content, false);
  window->LayoutControls();
  window->ShowWindow(true);

  CommandRequest request = NewRequest(command::kSwitchDevice);
  request.pointer = window->Handle();
  if (previous != nullptr) {
    if (ConnectWindow* hidden = ConnectionWindowOfEntry(previous)) {
      hidden->ShowWindow(false);
      request.data = hidden->Handle();
    }
  }
  SendCommand(request);
}

// --- Removal ---

void DevicePanel::AskToRemove(win::WindowHandle buttonWindow) {
  CommandRequest ask = NewRequest(command::kRemoveDevice);
  ask.integer = 1;
  ask.pointer = buttonWindow;
  SendCommand(ask);
  if (ask.integer != 0) return;  // the host keeps the entry
  PostMessage(WM_REMOVE_ENTRY, reinterpret_cast<win::WParam>(buttonWindow), boundIds_.size() == 1 ? 1 : 0);
}

win::Result DevicePanel::RemoveEntry(win::WindowHandle buttonWindow, bool lastFlag) {
  view::SwitchImageButton* entry = EntryOf(buttonWindow);
  const auto bound = entry != nullptr ? boundIds_.find(entry) : boundIds_.end();
  if (bound == boundIds_.end()) {
    SendCommand(command::kRemoveButtonReject);
    return 0;
  }
  // The flag was taken when the removal was asked for; another removal may have run since. The last
  // bound entry always stays, so the bar never loses its last entry.
  const bool last = lastFlag || boundIds_.size() == 1;
  const std::u16string deviceId = bound->second;
  boundIds_.erase(bound);
  entriesById_.erase(deviceId);

  ConnectWindow* window = ConnectionWindowOfEntry(entry);
  CommandRequest told = NewRequest(command::kRemoveDevice);
  told.pointer = buttonWindow;
  told.data = window != nullptr ? window->Handle() : nullptr;
  SendCommand(told);

  if (last) {
    unboundPool_.push_back(entry);
    // Laid out: with a stale flag another entry may follow this one.
    SetEntryText(entry, noDeviceText_);
    if (window != nullptr) {
      CommandRequest disconnect = NewRequest(command::kDeviceDisconnect);
      disconnect.integer = 1;
      disconnect.window = window->Handle();
      SendCommand(disconnect);
      window->SetSection(Home);
    }
  } else {
    SendCommand(command::kRemoveButtonConnectBinding);
    DestroyEntry(entry);
  }

  if (CurrentEntry() == nullptr && !deviceButtons_.order.empty())
    SelectByProgram(deviceButtons_.order.front());
  return 0;
}

void DevicePanel::DestroyEntry(view::SwitchImageButton* entry) {
  const win::WindowHandle buttonWindow = entry->Handle();
  const int id = win::GetDlgCtrlID(buttonWindow);

  std::unique_ptr<ConnectWindow> window;
  if (auto it = connectionWindows_.find(entry); it != connectionWindows_.end()) {
    window = std::move(it->second);
    connectionWindows_.erase(it);
  }
  auto& order = deviceButtons_.order;
  const auto at = std::find(order.begin(), order.end(), entry);
  const int index = static_cast<int>(at - order.begin());
  if (at != order.end()) order.erase(at);
  if (deviceButtons_.current == buttonWindow) deviceButtons_.current.reset();
  std::erase(unboundPool_, entry);

  auto node = deviceButtons_.buttons.extract(buttonWindow);
  if (!node.empty()) node.mapped()->DestroyWindow();
  node = {};
  entryWidths_.erase(entry);
  entryIds_.Give(id);
  nextEntryId = entryIds_.Next().value_or(0);

  if (window) {
    window->Detach(this);
    window->DestroyWindow();
  }
  LayoutEntriesFrom(index);
}

// --- Binding ---

void DevicePanel::BindDevice(const DeviceInfoPair& pair) {
  if (pair.info == nullptr) return;  // nothing to bind
  const DeviceInfoView info(pair.info);
  const std::u16string deviceId = info.DeviceId();
  const std::u16string name = info.DisplayName();

  view::SwitchImageButton* entry = nullptr;
  // A device that already has an entry keeps it, even while an unbound entry waits in the pool.
  if (const auto known = entriesById_.find(deviceId); known != entriesById_.end()) {
    entry = known->second;
    if (!name.empty()) SetEntryText(entry, name);
  } else if (!unboundPool_.empty()) {
    entry = unboundPool_.front();
    unboundPool_.erase(unboundPool_.begin());
    entriesById_[deviceId] = entry;
    boundIds_[entry] = deviceId;
    if (!name.empty()) SetEntryText(entry, name);
  } else {
    entry = AddDeviceEntry(name, deviceId);
    if (entry == nullptr) {
      // No entry id left: the device is not bound, and the host would hear nothing of it.
      std::fprintf(stderr, "device page: the device %s is not bound: all %d device entries are in use\n",
                   gfx::ToUtf8(deviceId).c_str(), EntryIdPool::kCount);
      return;
    }
  }

  if (CurrentEntry() == nullptr) SelectByProgram(entry);

  CommandRequest request = NewRequest(command::kBindingDevice);
  request.window = entry->Handle();
  request.wideText = deviceId.c_str();
  SendCommand(request);
}

}  // namespace tarvel
