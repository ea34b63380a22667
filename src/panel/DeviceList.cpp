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

PermissionDialog* DevicePanel::PermissionDialogOf(const std::u16string& deviceId) const {
  ConnectWindow* const window = ConnectionWindowOf(deviceId);
  return window != nullptr ? &window->Permission() : nullptr;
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
  // The whole name, however the bar shortens it.
  entryTips_.AddTool(entry->Handle(), text);
  entry->SetTooltip(&entryTips_);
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
  entryTips_.UpdateTipText(entry->Handle(), text);
  RememberEntryWidth(entry);
  const auto& order = deviceButtons_.order;
  const auto it = std::find(order.begin(), order.end(), entry);
  const int from = it != order.end() ? static_cast<int>(it - order.begin()) : -1;
  LayoutEntriesFrom(from);
}

void DevicePanel::LayoutEntriesFrom(int from) { LayoutBar(from, Scaled(2), Scaled(3), Scaled(4), true); }

namespace {

// The first `count` characters of a text (a surrogate pair counts as one), or the whole text.
std::u16string_view LeadingCharacters(std::u16string_view text, int count) {
  std::size_t at = 0;
  for (int n = 0; n < count && at < text.size(); ++n) {
    const bool pair = at + 1 < text.size() && text[at] >= 0xD800 && text[at] <= 0xDBFF &&
                      text[at + 1] >= 0xDC00 && text[at + 1] <= 0xDFFF;
    at += pair ? 2 : 1;
  }
  return text.substr(0, at);
}

// The width of `count` entries of these widths side by side, `gap` apart.
long long RowWidth(const std::vector<int>& widths, std::size_t first, std::size_t count, int gap) {
  long long sum = 0;
  for (std::size_t i = first; i < first + count; ++i) sum += widths[i];
  return count > 0 ? sum + static_cast<long long>(gap) * static_cast<long long>(count - 1) : 0;
}

}  // namespace

void DevicePanel::RememberEntryWidth(const view::SwitchImageButton* entry) {
  // The button has just sized itself to its text.
  const int natural = win::GetWindowRelativeRect(entry->Handle()).width;
  int least = natural;
  const std::u16string_view text = entry->Text();
  const std::u16string_view readable = LeadingCharacters(text, kReadableChars);
  if (barFont_ != nullptr && readable.size() < text.size()) {
    const int whole = gfx::MeasureText(text, *barFont_).Ceil().width;
    const int shortened = gfx::MeasureText(std::u16string(readable) + u"\u2026", *barFont_).Ceil().width;
    least = std::clamp(natural - whole + shortened, 0, natural);
  }
  entryWidths_[entry] = {natural, least};
}

std::vector<int> DevicePanel::FittedEntryWidths(int room, int gap) const {
  const auto& order = deviceButtons_.order;
  std::vector<int> natural, least;
  for (const view::SwitchImageButton* entry : order) {
    const auto it = entryWidths_.find(entry);
    const EntryWidth width = it != entryWidths_.end() ? it->second : EntryWidth{};
    natural.push_back(width.natural);
    least.push_back(width.least);
  }
  const long long gaps = static_cast<long long>(gap) * std::max(0, static_cast<int>(order.size()) - 1);
  auto total = [&](int cap) {
    long long sum = gaps;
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

int DevicePanel::PlaceScrollButtons(bool shown) {
  const gfx::Rect wifi = win::GetWindowRelativeRect(wifiButton_.Handle());
  const int wifiLeft = GetClientRect().width - Scaled(10) - wifi.width;
  if (!shown) {
    for (view::SwitchImageButton* arrow : {&scrollBack_, &scrollForward_}) {
      if (win::GetFocus() == arrow->Handle()) win::SetFocus(Handle());
      if ((win::GetStyle(arrow->Handle()) & win::Style::Visible) != 0) arrow->ShowWindow(false);
    }
    return wifiLeft;
  }
  // Square arrows as tall as the Wi-Fi button (never taller than the bar), the forward one nearer to
  // it, as a tab strip's.
  const int side = std::min(wifi.height, barHeight_);
  const int top = (barHeight_ - side) / 2;
  const int forwardLeft = wifiLeft - Scaled(10) - side;
  const int backLeft = forwardLeft - Scaled(4) - side;
  const gfx::Rect places[] = {{backLeft, top, side, side}, {forwardLeft, top, side, side}};
  view::SwitchImageButton* arrows[] = {&scrollBack_, &scrollForward_};
  for (int i = 0; i < 2; ++i) {
    if (win::GetWindowRelativeRect(arrows[i]->Handle()) != places[i]) arrows[i]->MoveWindow(places[i], true);
    if ((win::GetStyle(arrows[i]->Handle()) & win::Style::Visible) == 0) arrows[i]->ShowWindow(true);
  }
  return backLeft;
}

void DevicePanel::ScrollIntoView(const std::vector<int>& widths, int room, int gap, bool revealSelection) {
  const std::size_t count = widths.size();
  // How many entries from `first` on are in view; the first of them always is.
  auto inView = [&](std::size_t first) {
    std::size_t n = 1;
    while (first + n < count && RowWidth(widths, first, n + 1, gap) <= room) ++n;
    return n;
  };
  // The bar ends full: never more room after the last entry than an entry before the first would take.
  std::size_t lastFirst = count - 1;
  while (lastFirst > 0 && RowWidth(widths, lastFirst - 1, count - lastFirst + 1, gap) <= room) --lastFirst;
  firstInView_ = std::min(firstInView_, lastFirst);

  if (!revealSelection) return;
  const auto& order = deviceButtons_.order;
  const auto at = std::find(order.begin(), order.end(), CurrentEntry());
  if (at == order.end()) return;
  const std::size_t selected = static_cast<std::size_t>(at - order.begin());
  if (selected < firstInView_) firstInView_ = selected;
  while (selected >= firstInView_ + inView(firstInView_)) ++firstInView_;
}

// The entries never run under the Wi-Fi button. While they all fit at their readable widths, names are
// shortened with "…" (widest first) as far as needed; otherwise the bar overflows as a tab strip does:
// every entry at its readable width, two arrows left of the Wi-Fi button scroll the row by one entry,
// and the entries out of view are hidden. Entries before `from` keep their place unless the layout
// moved them.
void DevicePanel::LayoutEntries(int from, int x0, int y, int gap) { LayoutBar(from, x0, y, gap, true); }

void DevicePanel::LayoutBar(int from, int x0, int y, int gap, bool revealSelection) {
  const auto& order = deviceButtons_.order;
  const int wifiLeft = GetClientRect().width - Scaled(10) - wifiButton_.GetClientRect().width;
  const int plainRoom = wifiLeft - gap - x0;
  std::vector<int> widths;
  for (const view::SwitchImageButton* entry : order) {
    const auto it = entryWidths_.find(entry);
    widths.push_back(it != entryWidths_.end() ? it->second.least : 0);
  }
  overflowing_ = order.size() > 1 && RowWidth(widths, 0, order.size(), gap) > plainRoom;
  const int room = PlaceScrollButtons(overflowing_) - gap - x0;
  if (overflowing_) {
    ScrollIntoView(widths, room, gap, revealSelection);
  } else {
    firstInView_ = 0;
    widths = FittedEntryWidths(room, gap);
  }

  // One row, scrolled so that the first entry in view starts at x0; only the entries that fit are shown.
  // The first in view is always shown, narrower than readable only when the bar has no room for it.
  int x = x0 - static_cast<int>(RowWidth(widths, 0, firstInView_, gap)) - (firstInView_ > 0 ? gap : 0);
  bool moreAfter = false;
  for (std::size_t i = 0; i < order.size(); ++i) {
    view::SwitchImageButton* entry = order[i];
    int width = widths[i];
    if (i == firstInView_) width = std::min(width, std::max(0, room));
    const gfx::Rect placed = win::GetWindowRelativeRect(entry->Handle());
    const gfx::Rect target{x, y, width, placed.height};
    x = target.Right() + gap;
    const bool show = i == firstInView_ || (i > firstInView_ && target.Right() <= x0 + room);
    const bool shown = (win::GetStyle(entry->Handle()) & win::Style::Visible) != 0;
    if (!show) {
      // Out of view: hidden where it was (it is placed again when it comes into view).
      if (shown) entry->ShowWindow(false);
      if (i > firstInView_) moreAfter = true;
      continue;
    }
    if (from <= 0 || static_cast<int>(i) >= from || target != placed) entry->MoveWindow(target, true);
    if (!shown) entry->ShowWindow(true);
  }

  if (!overflowing_) return;
  const bool back = firstInView_ > 0;
  const bool forward = moreAfter;
  // A focused arrow that reaches its end hands the focus to the other one, which can always move.
  if (win::GetFocus() == scrollBack_.Handle() && !back && forward) win::SetFocus(scrollForward_.Handle());
  if (win::GetFocus() == scrollForward_.Handle() && !forward && back) win::SetFocus(scrollBack_.Handle());
  if (win::IsWindowEnabled(scrollBack_.Handle()) != back) scrollBack_.EnableWindow(back);
  if (win::IsWindowEnabled(scrollForward_.Handle()) != forward) scrollForward_.EnableWindow(forward);
}

void DevicePanel::OnScroll(int direction) {
  if (!overflowing_) return;
  if (direction < 0 && firstInView_ > 0) --firstInView_;
  if (direction > 0 && win::IsWindowEnabled(scrollForward_.Handle())) ++firstInView_;
  // The arrows move the view only: the selected entry may scroll out of it.
  LayoutBar(-1, Scaled(2), Scaled(3), Scaled(4), false);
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
  if (overflowing_) LayoutEntriesFrom(-1);  // the selected entry scrolls into view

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

  entryTips_.DelTool(buttonWindow);
  entry->SetTooltip(nullptr);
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
