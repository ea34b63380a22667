#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <tarvel/HostAbi.h>
#include <tarvel/ImageTable.h>
#include "DeviceInfoBlock.h"
#include "HostResources.h"
#include "Scenario.h"
#include "Transcript.h"
#include "gfx/Bitmap.h"
#include "gfx/Font.h"

namespace tarvel::host {

using RegisterFunction = RegisterModuleFunction;

// A NUL-terminated copy on the C heap, for the texts the module releases with free (null when out of
// memory).
template <typename Char>
Char* MallocCopy(const std::basic_string<Char>& text) {
  auto* copy = static_cast<Char*>(std::malloc((text.size() + 1) * sizeof(Char)));
  if (copy != nullptr) std::memcpy(copy, text.c_str(), (text.size() + 1) * sizeof(Char));
  return copy;
}

// A feature section as the host keeps it from "LIBTARVEL_COMMAND_START_SCAN".
struct SectionItem {
  int id = 0;
  int parentId = 0;
  gfx::Bitmap* icon = nullptr;
  std::u16string label;
};

// The host's command bus: the ModuleContext it hands the module, its send function (which answers
// every look-up: fonts, addresses, the DPI scale, texts, the removal answer, the Wi-Fi title), the
// shared image table, what the host learns about device entries, and the transcript of every record in
// both directions. One bus per process (the send function is a plain C function).
class HostBus {
 public:
  HostBus(Transcript& transcript, float dpiScale);
  ~HostBus();
  HostBus(const HostBus&) = delete;
  HostBus& operator=(const HostBus&) = delete;

  // Loads the images the host provides in the table from the theme folder; returns the paths that
  // did not load.
  std::vector<std::string> LoadHostImages();
  void Register(RegisterFunction registerModule);
  bool ModuleListens() const { return context_.commandCallback != nullptr; }

  // --- Host commands to the module (each is written to the transcript) ---
  win::WindowHandle ShowWindow(int showCommand, win::WindowHandle parent, const HostRect& rect);
  void ChangeSize(int width, int height);
  void UpdateDeviceInfo(int code, DeviceInfoBlock& device, win::WindowHandle deviceKey);
  void SwitchConnect(const StatusStep& status, DeviceInfoBlock& device, win::WindowHandle deviceKey);
  void PressWifiButton(const std::u16string& address, std::int32_t number);
  // A command that carries nothing but its name ("LIBTARVEL_COMMAND_WIFI_CONNECTED", ...).
  void SendPlain(const char* name);
  // 56 the text (zero-terminated), 64 `length` or else the text's size.
  void PermissionReply(bool statusReply, const std::u16string& deviceId, const std::string& json,
                       std::optional<std::int64_t> length = std::nullopt);
  void LoadCheck(const std::u16string& deviceId, int code, const std::string& replyName);
  // What the module last asked a phone's app about its permissions: the command it used (status:
  // "..._UPDATE_APP_PERMISSION_ACCESS_STATUS") and the request text. Null when it asked nothing.
  struct PermissionAsk {
    bool status = false;
    std::string text;
  };
  const PermissionAsk* LastPermissionAsk(const std::u16string& deviceId) const;
  // An address the module asked the desktop to open (scenarios record it instead of opening it).
  void OpenedUrl(const std::string& url);

  // --- What the host learnt from the module ---
  win::WindowHandle DeviceKeyOf(const std::u16string& deviceId) const;
  win::WindowHandle ConnectWindowOf(win::WindowHandle deviceKey) const;
  bool IsConnectWindow(win::WindowHandle window) const;
  const std::vector<SectionItem>* SectionsOf(win::WindowHandle connectWindow) const;
  win::WindowHandle Panel() const { return panel_; }

  // --- Answers ---
  void SetRemoveDeviceAnswer(std::int64_t answer) { removeAnswer_ = answer; }
  // Told after every record the module sends, once it has been answered (the frame follows the
  // module's section and size commands).
  void SetModuleListener(std::function<void(const CommandRequest&)> listener) {
    listener_ = std::move(listener);
  }
  // The step that is running, written into each transcript line (0: none).
  void SetStep(int step) { step_ = step; }
  int Step() const { return step_; }

 private:
  static void TARVEL_CDECL SendThunk(CommandRequest* request);
  void Receive(CommandRequest& request);
  void Answer(CommandRequest& request, TranscriptLine& line);
  void Learn(const CommandRequest& request);
  // A font the host answered for a key, with its transcript description; null for a key it does not know.
  struct HostFont {
    gfx::Font* font = nullptr;
    std::string description;
  };
  const HostFont& FontFor(const std::string& key);
  std::string ImageName(const gfx::Bitmap* bitmap) const;
  void Stamp(TranscriptLine& line, const char* from, const char* name);
  void Deliver(CommandRequest& request, TranscriptLine& line);
  void DescribeSent(const CommandRequest& request, TranscriptLine& line) const;

  Transcript& transcript_;
  float dpiScale_;
  ModuleContext context_{};
  ImageTable images_;
  HostResources resources_;
  std::map<std::string, HostFont> fonts_;
  std::u16string appName_ = u"Tarvel Suite";
  std::u16string productAlias_ = u"Tarvel";
  std::u16string wifiTitle_;
  std::int64_t removeAnswer_ = 0;
  std::map<std::u16string, win::WindowHandle> deviceKeys_;
  std::map<win::WindowHandle, win::WindowHandle> connectWindows_;
  std::map<win::WindowHandle, std::vector<SectionItem>> sections_;
  std::map<std::u16string, PermissionAsk> permissionAsks_;
  win::WindowHandle panel_ = nullptr;
  std::function<void(const CommandRequest&)> listener_;
  int step_ = 0;
  std::int64_t sequence_ = 0;
};

}  // namespace tarvel::host
