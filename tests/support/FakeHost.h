#pragma once

// A host for tests: it hands the module a ModuleContext, records every record the module sends (a deep
// copy taken during the send), answers the platform look-ups with values a test can set, allocates what
// a host allocates (and checks, through HandedBlocks, that the module releases it), owns the image table, and
// delivers host commands through the module's callback.
//
// One FakeHost at a time per process (the host's send function is a plain C function).

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gfx/Font.h"
#include "module/HostAbi.h"
#include "module/ImageTable.h"
#include "support/HostFont.h"

namespace tarvel::test {

// The host's device-information block: byte offsets as the host lays them out, written here as
// numbers of their own so that a moved offset in the module fails the tests that bind devices.
namespace device_info {
inline constexpr std::size_t kDeviceId = 0;
inline constexpr std::size_t kVendorKey = 96;
inline constexpr std::size_t kSecondNarrow = 120;
inline constexpr std::size_t kThirdName = 172;
inline constexpr std::size_t kSecondName = 196;
inline constexpr std::size_t kFirstName = 220;
inline constexpr std::size_t kRenameName = 268;
inline constexpr std::size_t kSize = 292;
}  // namespace device_info

// A copy of one feature-section row, the label copied as text.
struct SectionCopy {
  std::int32_t id = 0;
  std::int32_t parentId = 0;
  std::int32_t minusOne = 0;
  gfx::Bitmap* icon = nullptr;
  std::u16string label;
};

struct FeatureTableCopy {
  bool leadingZero = false;  // bytes 0..39 and 308..311 were zero
  std::vector<SectionCopy> sections;
  std::int32_t one = 0;
  std::int32_t fourteen = 0;
  win::WindowHandle deviceKey = nullptr;
  win::WindowHandle window = nullptr;
};

// One record the module sent, as it was when it reached the host (before the host's answer).
struct SentCommand {
  std::string name;
  std::int32_t kind = 0;
  std::optional<std::string> text;         // offset 20
  std::optional<std::u16string> wideText;  // offset 24
  std::int64_t integer = 0;                // offset 32
  void* pointer = nullptr;                 // offset 40
  void* data = nullptr;                    // offset 56
  std::int32_t statusCode = 0;
  std::int64_t replyLength = 0;
  win::WindowHandle window = nullptr;  // offset 72
  std::int32_t registrationValue = 0;  // offset 76
  std::int64_t totalBytes = 0;
  std::int64_t doneBytes = 0;
  bool reservedZero = true;  // every reserved word was zero

  // Copies of what the pointers referred to during the send, for the commands that carry records.
  std::optional<BindingRecord> binding;      // BINGING_BUTTON (40)
  std::optional<FeatureTableCopy> sections;  // START_SCAN (40)
  std::optional<HostRect> rect;              // CHANGE_SIZE and START_SCAN (56)
};

// A DeviceInfo block that owns the heap blocks of its strings.
class HostDeviceInfo {
 public:
  HostDeviceInfo();
  ~HostDeviceInfo();
  HostDeviceInfo(const HostDeviceInfo&) = delete;
  HostDeviceInfo& operator=(const HostDeviceInfo&) = delete;

  HostDeviceInfo& SetWide(std::size_t offset, std::u16string_view text);
  HostDeviceInfo& SetNarrow(std::size_t offset, std::string_view text);
  HostDeviceInfo& SetDeviceId(std::u16string_view id) { return SetWide(device_info::kDeviceId, id); }
  HostDeviceInfo& SetVendorKey(std::string_view key) { return SetNarrow(device_info::kVendorKey, key); }
  HostDeviceInfo& SetFirstName(std::u16string_view n) { return SetWide(device_info::kFirstName, n); }
  HostDeviceInfo& SetSecondName(std::u16string_view n) { return SetWide(device_info::kSecondName, n); }
  HostDeviceInfo& SetThirdName(std::u16string_view n) { return SetWide(device_info::kThirdName, n); }
  HostDeviceInfo& SetRenameName(std::u16string_view n) { return SetWide(device_info::kRenameName, n); }

  // The block as the host hands it over. Deliberately one byte off an aligned address, so a reader that
  // casts instead of copying fails under UBSan.
  DeviceInfo* Get() { return reinterpret_cast<DeviceInfo*>(storage_.data() + 1); }

 private:
  void Release(std::size_t offset, bool wide);

  std::vector<unsigned char> storage_;
  std::map<std::size_t, bool> strings_;  // offset -> wide
};

class FakeHost {
 public:
  using Hook = std::function<void(CommandRequest&)>;

  FakeHost();
  ~FakeHost();
  FakeHost(const FakeHost&) = delete;
  FakeHost& operator=(const FakeHost&) = delete;

  // The one live FakeHost (null when none).
  static FakeHost* Current();

  ModuleContext& Context() { return context_; }
  ImageTable& Images() { return images_; }

  // Calls RegisterModule (the module linked into the test, or one loaded with dlopen).
  void Register();
  void Register(std::int32_t (*registerModule)(ModuleContext*));

  // --- What the module sent ---
  const std::vector<SentCommand>& Sent() const { return sent_; }
  std::vector<std::string> SentNames() const;
  std::vector<SentCommand> SentNamed(std::string_view name) const;
  std::size_t CountSent(std::string_view name) const;
  void ClearSent() { sent_.clear(); }

  // --- Answers ---
  // The DPI answer: a float allocated with new (the module deletes it); nullopt answers null.
  void SetDpiScale(std::optional<float> scale) { dpiScale_ = scale; }
  // Font keys "font:<size>:<weight>" and "font:gdiplus:<size>:<weight>" are answered with a font of
  // that pixel size and weight, made once per key and owned by the host (on Windows an HFONT or a GDI+
  // font, as a Windows host answers: support/HostFont.h). SetFont overrides one key;
  // nullopt makes it answer null.
  void SetFont(const std::string& key, std::optional<gfx::Font> font);
  // Fonts made from here on are the key's size times `scale`, as a host running at that DPI scale
  // answers (truncated to whole pixels).
  void SetFontScale(float scale) { fontScale_ = scale; }
  gfx::Font* FontFor(const std::string& key);
  void SetUrl(const std::string& key, std::optional<std::string> url);
  // Texts that the module copies and releases with free; nullopt answers null.
  void SetAppName(std::optional<std::u16string> name) { appName_ = std::move(name); }
  void SetProductAlias(std::optional<std::u16string> alias) { productAlias_ = std::move(alias); }
  // The Wi-Fi dialog title (host-owned, not released).
  void SetWifiTitle(std::u16string title) { wifiTitle_ = std::move(title); }
  // Written to offset 32 of "LIBTARVEL_COMMAND_REMOVE_DEVICE" when it asks (offset 32 = 1).
  void SetRemoveDeviceAnswer(std::int64_t answer) { removeAnswer_ = answer; }
  // Runs after the built-in answer of every record named `name` (re-entrance, extra answers, throwing).
  // The host then knows that name too.
  void OnSend(const std::string& name, Hook hook) { hooks_[name] = std::move(hook); }
  // A name the host accepts beyond its fixed vocabulary (the reply name a load check gives). Any other
  // name the module sends fails the test.
  void AcceptName(std::string name);

  // Texts allocated as the host allocates what it hands over for the module to release (malloc); a
  // text that the module has not released when the FakeHost goes fails the test.
  static char* HostText(const std::string& text);
  static char16_t* HostText(const std::u16string& text);

  // --- Delivering host commands ---
  static CommandRequest NewRequest(const char* name);
  void Deliver(CommandRequest& request);
  void Deliver(const char* name);
  // "LIBTARVEL_COMMAND_SHOW_WINDOW"; returns offset 72 after the call (the panel's window on creation).
  win::WindowHandle ShowWindow(std::int64_t showCommand, win::WindowHandle parent = nullptr,
                               HostRect rect = {0, 0, 1000, 640});
  void ChangeSize(std::int32_t width, std::int32_t height);
  void UpdateDeviceInfo(std::int64_t code, HostDeviceInfo& info, win::WindowHandle deviceKey);
  // "LIBTARVEL_COMMAND_SWITCH_CONNECT"; `fill` sets the status fields.
  void SwitchConnect(std::int64_t code, const std::function<void(CommandRequest&)>& fill);
  // "LIBTARVEL_COMMAND_PRESS_WIFI_BUTTON" with a WifiCodeUpdate allocated as the host does (new, and a
  // malloc'd string when long); the receiver releases it.
  void PressWifiButton(std::u16string_view address, std::int32_t number);

 private:
  static void SendThunk(CommandRequest* request);
  bool Knows(std::string_view name, std::int32_t kind) const;
  void Receive(CommandRequest& request);
  void Answer(CommandRequest& request);

  ModuleContext context_{};
  ImageTable images_;
  std::vector<SentCommand> sent_;
  std::optional<float> dpiScale_;
  std::map<std::string, std::unique_ptr<HostFont>> fonts_;  // null entry: answer null
  std::map<std::string, std::optional<std::string>> urls_;
  float fontScale_ = 1.0f;
  std::optional<std::u16string> appName_ = u"Tarvel Suite";
  std::optional<std::u16string> productAlias_ = u"Tarvel";
  std::u16string wifiTitle_ = u"Connect via Wi-Fi";
  std::int64_t removeAnswer_ = 0;
  std::map<std::string, Hook> hooks_;
  std::vector<std::string> acceptedNames_;
  bool linkedModule_ = false;  // registered the module linked into this program
};

}  // namespace tarvel::test
