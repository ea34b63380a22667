#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gfx/Colour.h"
#include "module/HostAbi.h"
#include "module/ZEVObserver.h"
#include "module/ZEVSubject.h"
#include "panel/DeviceEvents.h"
#include "panel/EntryIds.h"
#include "view/SwitchImageButton.h"
#include "view/Tooltip.h"
#include "win/Window.h"

namespace gfx {
class Bitmap;
class Font;
}  // namespace gfx

namespace tarvel {

class ConnectWindow;
class PermissionDialog;
class UsbDebugSolutions;

// The entry buttons of the device bar: every entry by its button window, the display order (left to
// right) and the selected entry (at most one).
struct DeviceButtonList {
  std::map<win::WindowHandle, std::unique_ptr<view::SwitchImageButton>> buttons;
  std::vector<view::SwitchImageButton*> order;
  std::optional<win::WindowHandle> current;
};

// The module's top window: the device bar (one entry button per device and the "Connect via Wi-Fi"
// button) over the connection window of the selected entry. It routes the host's device events to the
// entries and their connection windows, answers the connection windows' events and opens the Wi-Fi
// dialog. The device-list operations live in DeviceList.cpp.
class DevicePanel : public win::Window, public ZEVSubject, public ZEVObserver {
 public:
  static constexpr int kWifiButtonId = 6001;
  // The device bar's scroll arrows, shown while the entries do not fit.
  static constexpr int kScrollBackId = 6002;
  static constexpr int kScrollForwardId = 6003;
  // An entry's name is never shortened below its first kReadableChars characters and "…".
  static constexpr int kReadableChars = 10;
  // Observer events the panel sends to an open Wi-Fi dialog, and receives from connection windows.
  static constexpr std::int32_t kEventWifiCode = 0;
  static constexpr std::int32_t kEventWifiConnected = 1;
  static constexpr std::int32_t kEventShowWifi = 9;

  DevicePanel();
  ~DevicePanel() override;

  // Device events, from OnHostCommand directly or posted as WM_DEVICE_EVENT. Always 0.
  win::Result HandleDeviceEvent(std::int32_t code, void* data);
  void Update(void* data, std::int32_t event) override;
  void ShowWifiDialog();
  // The host's new client size.
  void ResizePanel(const HostSize& size);

  // --- The device list ---
  // A new entry (button and hidden connection window) named `name`, or "No Device" without one, bound
  // to `deviceId`, or else waiting in the unbound pool. Null when every entry id is in use.
  view::SwitchImageButton* AddDeviceEntry(std::u16string_view name,
                                          const std::optional<std::u16string>& deviceId = std::nullopt);
  // The click handler of the entry buttons.
  void SelectEntry(win::WindowHandle buttonWindow);
  // WM_REMOVE_ENTRY, posted by SelectEntry once the host let a removal go on. Always 0.
  win::Result RemoveEntry(win::WindowHandle buttonWindow, bool lastFlag);
  void BindDevice(const DeviceInfoPair& pair);
  void SetEntryText(view::SwitchImageButton* entry, std::u16string_view text);
  void LayoutEntries(int from, int x0, int y, int gap);

  // Look-ups.
  ConnectWindow* ConnectionWindowOf(const std::u16string& deviceId) const;
  // The permission dialog of that device's connection window, or null.
  PermissionDialog* PermissionDialogOf(const std::u16string& deviceId) const;
  view::SwitchImageButton* CurrentEntry() const;
  view::SwitchImageButton* EntryOf(win::WindowHandle deviceKey) const;
  ConnectWindow* ConnectionWindowOfEntry(const view::SwitchImageButton* entry) const;
  // The entries in display order.
  const std::vector<view::SwitchImageButton*>& Entries() const { return deviceButtons_.order; }
  // The device identifier an entry is bound to (nullopt for an unbound entry).
  std::optional<std::u16string> BoundIdOf(const view::SwitchImageButton* entry) const;
  const std::vector<view::SwitchImageButton*>& UnboundPool() const { return unboundPool_; }

  const view::SwitchImageButton& WifiButton() const { return wifiButton_; }
  // The bar's overflow: the arrows (hidden while every entry fits), the index of the first entry in
  // view, and the tooltip that shows every entry's whole name.
  const view::SwitchImageButton& ScrollBackButton() const { return scrollBack_; }
  const view::SwitchImageButton& ScrollForwardButton() const { return scrollForward_; }
  bool BarOverflows() const { return overflowing_; }
  std::size_t FirstEntryInView() const { return firstInView_; }
  const view::Tooltip& EntryTips() const { return entryTips_; }
  // The title the host gave the last Wi-Fi dialog.
  const std::u16string& WifiTitle() const { return wifiTitle_; }
  int BarHeight() const { return barHeight_; }
  const std::map<std::int32_t, std::int32_t>& StatusSections() const { return statusSections_; }

 protected:
  bool ProcessMessage(const win::Message& m, win::Result& result) override;
  // The host tore the panel's window down (with its frame): the panel ends.
  void OnFinalMessage() override;

 private:
  win::Result OnCreate();
  void LoadImages();
  void CreateWifiButton();
  void CreateScrollButton(view::SwitchImageButton& button, int id, std::u16string_view arrow);
  void Paint();
  bool OnCommand(const win::Message& m, win::Result& result);
  void OnStatus(const CommandRequest* record);
  void OnRename(const DeviceInfoPair* pair);

  // Selection, shared by the click handler and the program's own selections.
  void ShowSelection(view::SwitchImageButton* entry);
  void SelectByProgram(view::SwitchImageButton* entry);
  void AskToRemove(win::WindowHandle buttonWindow);
  void DestroyEntry(view::SwitchImageButton* entry);
  void ApplyEntryLook(view::SwitchImageButton& button, std::u16string_view text);
  gfx::Rect ContentRect() const;
  // LayoutEntries with the bar's fixed start, top and gap.
  void LayoutEntriesFrom(int from);
  // Notes the width an entry's text gives it, and the least it may shrink to (its readable width).
  void RememberEntryWidth(const view::SwitchImageButton* entry);
  // The entries' widths in display order, each its whole width or else shortened (the widest first)
  // so that together they fit into `room`, each down to its least width.
  std::vector<int> FittedEntryWidths(int room, int gap) const;
  // The arrows' places left of the Wi-Fi button; the right end of the room they leave the entries.
  int PlaceScrollButtons(bool shown);
  // The first entry in view while overflowing: kept, brought back so the bar ends full, or moved so
  // the selected entry shows when `revealSelection`.
  void ScrollIntoView(const std::vector<int>& widths, int room, int gap, bool revealSelection);
  void LayoutBar(int from, int x0, int y, int gap, bool revealSelection);
  void OnScroll(int direction);

  // Fields of the panel.
  gfx::Colour barColour_;
  gfx::Colour accentColour_;
  gfx::Colour selectedColour_;
  std::map<std::int32_t, std::int32_t> statusSections_;
  gfx::Bitmap* entryImage_ = nullptr;
  gfx::Bitmap* deleteNormal_ = nullptr;
  gfx::Bitmap* deletePressed_ = nullptr;
  int barHeight_ = 0;
  view::SwitchImageButton wifiButton_;
  gfx::Bitmap* wifiNormal_ = nullptr;
  gfx::Bitmap* wifiPressed_ = nullptr;
  gfx::Bitmap* firewallImage_ = nullptr;
  view::SwitchImageButton scrollBack_;
  view::SwitchImageButton scrollForward_;
  std::u16string noDeviceText_;
  std::u16string wifiTitle_;
  const gfx::Font* barFont_ = nullptr;
  // The images the panel loaded: the ones it keeps and the ones it put into the host's table.
  std::vector<std::unique_ptr<gfx::Bitmap>> loadedImages_;

  // The device list. The tooltip goes after the buttons that relay to it.
  view::Tooltip entryTips_;
  DeviceButtonList deviceButtons_;
  std::map<const view::SwitchImageButton*, std::unique_ptr<ConnectWindow>> connectionWindows_;
  std::map<const view::SwitchImageButton*, std::u16string> boundIds_;
  std::map<std::u16string, view::SwitchImageButton*> entriesById_;
  std::vector<view::SwitchImageButton*> unboundPool_;
  EntryIdPool entryIds_;
  struct EntryWidth {
    int natural = 0;
    int least = 0;
  };
  std::map<const view::SwitchImageButton*, EntryWidth> entryWidths_;
  bool overflowing_ = false;
  std::size_t firstInView_ = 0;

  // The USB-debugging guides the connection windows ask for (events 10 to 12).
  std::unique_ptr<UsbDebugSolutions> solutions_;

  // The panel's end: a window teardown while a Wi-Fi dialog runs ends the panel when the last dialog
  // returns, since ShowWifiDialog is still on the stack.
  bool destroying_ = false;
  int runningDialogs_ = 0;
  bool endWhenDialogsReturn_ = false;
};

}  // namespace tarvel
