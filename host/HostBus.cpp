/*
 * Plays the host's side of the module's command interface, in both directions, and writes the
 * records to the transcript. Register hands the module a context whose sendCommand leads through
 * SendThunk to Receive, where a record is described, answered in place, written, learned from and
 * passed to the listener. ShowWindow and ChangeSize go the other way, through Deliver and the
 * context's callback. The lookup methods answer from what Learn has kept: device keys, connection
 * windows, sections and permission requests.
 */
#include "HostBus.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include <tarvel/Commands.h>
#include <tarvel/HostString.h>
#include "basic/ZEVUserDefaults.h"
#include "basic/ZEVUtilityApp.h"
#include "win/RunLoop.h"
#include "win/Window.h"

// Declared outside the namespace, since a declaration inside tarvel::host would name a different
// function.
const char16_t* wxGetTranslation(const char* text, const char* domain);

namespace tarvel::host {

namespace {

// The callback the module gets is a plain function pointer with no argument for an object, so
// SendThunk finds the bus here. The bus constructed last receives the records.
HostBus* g_bus = nullptr;

// The images a host puts into the shared table for the module's windows.
constexpr const char* kHostImages[] = {
    "common\\close-normal.png",
    "common\\close-pressed.png",
    "common\\content-check-no.png",
    "common\\content-check-yes.png",
    "common\\section\\section-home.png",
    "common\\section\\section-apps.png",
    "common\\section\\section-contacts.png",
    "common\\section\\section-sms.png",
    "common\\section\\section-music.png",
    "common\\section\\section-photo.png",
    "common\\section\\section-video.png",
    "common\\section\\section-book.png",
    "super-toolkit\\backup.png",
    "super-toolkit\\restore.png",
};

using command::Is;

// "font:16:bold" or "font:gdiplus:16:bold": the point size and weight.
std::optional<std::pair<int, gfx::FontWeight>> ParseFontKey(std::string_view key) {
  // The longer prefix is tested first, because "font:" also begins a gdiplus key and would leave
  // "gdiplus:16:bold", which has no leading number.
  constexpr std::string_view kGdiplus = "font:gdiplus:", kGdi = "font:";
  if (key.starts_with(kGdiplus)) {
    key.remove_prefix(kGdiplus.size());
  } else if (key.starts_with(kGdi)) {
    key.remove_prefix(kGdi.size());
  } else {
    return std::nullopt;
  }
  int size = 0;
  // For "16:bold" from_chars stops at the colon, which leaves ":bold" as the weight. Any other
  // rest, even an empty one, makes the key invalid.
  const auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), size);
  if (ec != std::errc() || size <= 0 || size > 200) return std::nullopt;
  const std::string_view weight(end, static_cast<std::size_t>(key.data() + key.size() - end));
  if (weight == ":normal") return std::pair(size, gfx::FontWeight::Normal);
  if (weight == ":bold") return std::pair(size, gfx::FontWeight::Bold);
  return std::nullopt;
}

// What the narrow text, the wide text and the window of a record mean, for the commands whose
// records have nothing else.
struct FieldNames {
  const char* text = "text";
  const char* wide = "wideText";
  const char* window = "window";
};

// A null name matches no row and takes the default. For kBindingDevice, the wide text is written
// as "deviceId" and the window as "deviceKey".
FieldNames NamesOf(const char* name) {
  struct Row {
    const char* name;
    FieldNames names;
  };
  static const Row kRows[] = {
      {command::kBindingDevice, {"text", "deviceId", "deviceKey"}},
      {command::kUsbConnectToApp, {"text", "deviceId", "window"}},
      {command::kRetryConnectDevice, {"text", "wideText", "deviceKey"}},
      {command::kDebugAuthorizeRetry, {"text", "wideText", "deviceKey"}},
      {command::kDownloadDriverCancel, {"text", "wideText", "deviceKey"}},
      {command::kRequestAppPermissionAccess, {"json", "deviceId", "window"}},
      {command::kUpdateAppPermissionAccessStatus, {"json", "deviceId", "window"}},
      {command::kDoQueryTypeCountAndSize, {"json", "deviceId", "window"}},
      {command::kJumpToAppPermissionSetting, {"text", "deviceId", "window"}},
  };
  for (const Row& row : kRows) {
    if (name != nullptr && std::strcmp(name, row.name) == 0) return row.names;
  }
  // A load check's reply command is named by the host; its record carries the device identifier.
  return FieldNames{"text", "deviceId", "window"};
}

std::u16string WideOrEmpty(const char16_t* text) { return text != nullptr ? std::u16string(text) : u""; }

}  // namespace

HostBus::HostBus(Transcript& transcript, float dpiScale)
    : transcript_(transcript),
      dpiScale_(dpiScale),
      wifiTitle_(WideOrEmpty(wxGetTranslation("Connect via Wi-Fi", "Tarvel"))) {
  g_bus = this;
  context_.sendCommand = &HostBus::SendThunk;
  context_.registrationValue = 0x7A11;
  // The context holds the address of a member, so the bus has to stay in place while the module
  // uses it.
  context_.imageTable = &images_;
}

HostBus::~HostBus() {
  // A newer bus may have taken over already, and must stay reachable when this one ends.
  if (g_bus == this) g_bus = nullptr;
}

// Puts the images it can read into the table the module sees and returns the paths of the others,
// which get no entry at all rather than a null one.
std::vector<std::string> HostBus::LoadHostImages() {
  std::vector<std::string> missing;
  for (const char* path : kHostImages) {
    const std::optional<std::string> file = ZEVUtilityApp::ThemeFilePath(path);
    gfx::Bitmap* bitmap = file ? resources_.ReadImage(*file) : nullptr;
    if (bitmap == nullptr) {
      missing.emplace_back(path);
      continue;
    }
    images_[path] = bitmap;
  }
  return missing;
}

void HostBus::Register(RegisterFunction registerModule) { registerModule(&context_); }

// One counter numbers both directions, so "seq" orders host and module lines together.
void HostBus::Stamp(TranscriptLine& line, const char* from, const char* name) {
  line.Add("seq", ++sequence_).Add("time", static_cast<std::int64_t>(win::RunLoop::Get().Now()));
  if (step_ > 0) line.Add("step", step_);
  line.Add("from", from).Add("name", name);
}

void TARVEL_CDECL HostBus::SendThunk(CommandRequest* request) {
  if (g_bus != nullptr && request != nullptr) g_bus->Receive(*request);
}

// The order matters. DescribeSent reads the record before Answer overwrites fields in it: a
// kRemoveDevice question arrives as integer 1 and leaves with the answer in the same field. The
// line is written before the listener runs, so lines the listener causes follow it. Learn comes
// before the listener, which can then look up what this record brought.
void HostBus::Receive(CommandRequest& request) {
  TranscriptLine line;
  Stamp(line, "module", request.name != nullptr ? request.name : "");
  DescribeSent(request, line);
  Answer(request, line);
  transcript_.Write(line);
  Learn(request);
  if (listener_) listener_(request);
}

const HostBus::HostFont& HostBus::FontFor(const std::string& key) {
  auto it = fonts_.find(key);
  // A key that does not parse is cached as well, without a description, so it is not parsed again.
  if (it == fonts_.end()) {
    HostFont font;
    if (const auto parsed = ParseFontKey(key)) {
      // A size of 15 at scale 1.25 is 18.75 and rounds to 19 pixels.
      const int pixels = std::max(1, static_cast<int>(std::lround(parsed->first * dpiScale_)));
      const bool bold = parsed->second == gfx::FontWeight::Bold;
      font.font = resources_.MakeFont(pixels, parsed->second, key.starts_with("font:gdiplus:"));
      font.description = std::string(HostResources::kFontFamily) + " " + std::to_string(pixels) + " px" +
                         (bold ? " bold" : "");
    }
    it = fonts_.emplace(key, std::move(font)).first;
  }
  return it->second;
}

// Writes the answer into the request itself, in the field the command calls for, and notes it in
// the line. Ownership differs by command: the scale and the names become the module's to free,
// while fonts, addresses and the Wi-Fi title stay the host's.
void HostBus::Answer(CommandRequest& r, TranscriptLine& line) {
  if (r.kind == 1) return;  // a registration: nothing to answer
  if (Is(r, command::kGetDpiScalePercent)) {
    r.pointer = new float(dpiScale_);  // the module deletes it
    line.Add("answer", static_cast<double>(dpiScale_));
  } else if (Is(r, command::kGetFont) || Is(r, command::kGetGdiplusFont)) {
    const HostFont* font = r.text != nullptr ? &FontFor(r.text) : nullptr;
    r.pointer = font != nullptr ? font->font : nullptr;
    if (r.pointer == nullptr) {
      line.AddNull("answer");
    } else {
      line.Add("answer", font->description);
    }
  } else if (Is(r, command::kFindUrl)) {
    // The store "url" holds our own addresses; its texts live for the process.
    const char* url =
        r.text != nullptr ? ZEVUserDefaults::GetUserDefaults("url")->GetString(r.text) : nullptr;
    r.pointer = const_cast<char*>(url);
    line.Add("answer", url);
  } else if (Is(r, command::kGetAppName) || Is(r, command::kGetProductAlias)) {
    const std::u16string& text = Is(r, command::kGetAppName) ? appName_ : productAlias_;
    r.wideText = MallocCopy(text);  // the module frees it
    line.Add("answer", std::u16string_view(text));
  } else if (Is(r, command::kPressWifiButton)) {
    r.wideText = wifiTitle_.c_str();  // the dialog's title, host-owned
    line.Add("answer", std::u16string_view(wifiTitle_));
  } else if (Is(r, command::kRemoveDevice) && r.integer == 1) {
    r.integer = removeAnswer_;
    line.Add("answer", removeAnswer_);
  }
}

void HostBus::Learn(const CommandRequest& r) {
  if (Is(r, command::kBindingButton) && r.pointer != nullptr) {
    BindingRecord record;
    std::memcpy(&record, r.pointer, sizeof record);
    // Keyed by the entry button, which ConnectWindowOf takes as the device key, so DeviceKeyOf
    // followed by ConnectWindowOf leads from a device id to its connection window.
    connectWindows_[record.entryButton] = record.connectWindow;
  } else if (Is(r, command::kBindingDevice) && r.wideText != nullptr) {
    deviceKeys_[r.wideText] = r.window;
  } else if (Is(r, command::kRemoveDevice) && r.integer == 0 && r.pointer != nullptr) {
    const auto key = static_cast<win::WindowHandle>(r.pointer);
    // The record carries only the device key, while the map is keyed by device id, so the values
    // are searched.
    std::erase_if(deviceKeys_, [key](const auto& entry) { return entry.second == key; });
    // The entry's connection window stays known while it exists: the last entry is kept as "No Device"
    // and takes the next phone.
    std::erase_if(connectWindows_, [](const auto& entry) { return !win::IsWindow(entry.second); });
  } else if ((Is(r, command::kRequestAppPermissionAccess) ||
              Is(r, command::kUpdateAppPermissionAccessStatus)) &&
             r.wideText != nullptr && r.text != nullptr) {
    permissionAsks_[r.wideText] = {Is(r, command::kUpdateAppPermissionAccessStatus), r.text};
  } else if (Is(r, command::kStartScan) && r.pointer != nullptr) {
    FeatureSectionTable table;
    std::memcpy(&table, r.pointer, sizeof table);
    std::vector<SectionItem>& items = sections_[r.window];
    // Another scan of the same window replaces its list. Labels are copied into strings; the icon
    // stays the record's pointer.
    items.clear();
    for (const FeatureSection& s : table.sections) {
      items.push_back({s.id, s.parentId, s.icon, WideOrEmpty(s.label)});
    }
  }
}

const HostBus::PermissionAsk* HostBus::LastPermissionAsk(const std::u16string& deviceId) const {
  const auto it = permissionAsks_.find(deviceId);
  return it != permissionAsks_.end() ? &it->second : nullptr;
}

win::WindowHandle HostBus::DeviceKeyOf(const std::u16string& deviceId) const {
  const auto it = deviceKeys_.find(deviceId);
  return it != deviceKeys_.end() ? it->second : nullptr;
}

win::WindowHandle HostBus::ConnectWindowOf(win::WindowHandle deviceKey) const {
  const auto it = connectWindows_.find(deviceKey);
  return it != connectWindows_.end() ? it->second : nullptr;
}

bool HostBus::IsConnectWindow(win::WindowHandle window) const {
  for (const auto& [entry, connectWindow] : connectWindows_) {
    if (connectWindow == window) return true;
  }
  return false;
}

// Null means that no kStartScan has been learned for the window, unlike an empty list. The next
// one refills the same vector, so a caller that keeps the items must copy them.
const std::vector<SectionItem>* HostBus::SectionsOf(win::WindowHandle connectWindow) const {
  const auto it = sections_.find(connectWindow);
  return it != sections_.end() ? &it->second : nullptr;
}

std::string HostBus::ImageName(const gfx::Bitmap* bitmap) const {
  for (const auto& [path, image] : images_) {
    if (image == bitmap) return path;
  }
  return bitmap != nullptr ? "(image)" : "";
}

// --- Host commands ---

void HostBus::Deliver(CommandRequest& request, TranscriptLine& line) {
  // Written before the call, because the module may send records of its own while it handles the
  // request, and their lines must come after.
  transcript_.Write(line);
  if (context_.commandCallback != nullptr) context_.commandCallback(&request);
}

// The module replies in the request: the window field goes in as the parent and comes back as the
// panel. Left unchanged it means no reply, and the panel known from an earlier call is returned.
win::WindowHandle HostBus::ShowWindow(int showCommand, win::WindowHandle parent, const HostRect& rect) {
  CommandRequest r{};
  r.name = command::kShowWindow;
  r.integer = showCommand;
  HostRect copy = rect;
  r.pointer = &copy;
  r.window = parent;
  TranscriptLine line;
  Stamp(line, "host", r.name);
  line.Add("show", showCommand)
      .AddRect("rect", rect.left, rect.top, rect.right, rect.bottom)
      .AddWindow("parent", parent);
  Deliver(r, line);
  if (r.window != parent) {
    panel_ = r.window;
    TranscriptLine reply;
    Stamp(reply, "module", r.name);
    reply.Add("reply", true).AddWindow("panel", r.window);
    transcript_.Write(reply);
  }
  return panel_;
}

// From the host this command carries a HostSize in pointer; the module's own kChangeSize carries a
// HostRect in data, as DescribeSent reads it.
void HostBus::ChangeSize(int width, int height) {
  CommandRequest r{};
  r.name = command::kChangeSize;
  HostSize size{width, height};
  r.pointer = &size;
  TranscriptLine line;
  Stamp(line, "host", r.name);
  line.Add("width", width).Add("height", height);
  Deliver(r, line);
}

// --- The transcript's view of what the module sent ---

void HostBus::DescribeSent(const CommandRequest& r, TranscriptLine& line) const {
  if (r.kind == 1) {
    line.Add("kind", 1).Add("registrationValue", r.registrationValue);
    return;
  }
  auto window = [](const void* p) { return static_cast<win::WindowHandle>(const_cast<void*>(p)); };
  auto rectAt = [&](const char* key, const void* p) {
    if (p == nullptr) return;
    HostRect rect;
    std::memcpy(&rect, p, sizeof rect);
    line.AddRect(key, rect.left, rect.top, rect.right, rect.bottom);
  };
  if (Is(r, command::kGetFont) || Is(r, command::kGetGdiplusFont) || Is(r, command::kFindUrl)) {
    line.Add("key", r.text);
  } else if (Is(r, command::kBindingButton) && r.pointer != nullptr) {
    // With a null pointer the record falls to the last branch instead, which writes whatever
    // fields it has; kStartScan is treated alike.
    BindingRecord record;
    std::memcpy(&record, r.pointer, sizeof record);
    line.AddWindow("entryButton", record.entryButton).AddWindow("connectWindow", record.connectWindow);
  } else if (Is(r, command::kSwitchDevice)) {
    line.AddWindow("shown", window(r.pointer)).AddWindow("hidden", window(r.data));
  } else if (Is(r, command::kRemoveDevice)) {
    line.Add("asking", r.integer == 1).AddWindow("deviceKey", window(r.pointer));
    if (r.integer != 1) line.AddWindow("connectWindow", window(r.data));
  } else if (Is(r, command::kChangeSize)) {
    rectAt("rect", r.data);
    line.AddWindow("window", r.window);
  } else if (Is(r, command::kShowSection)) {
    line.Add("home", r.integer == 1).AddWindow("window", r.window);
  } else if (Is(r, command::kStartTool)) {
    line.Add("tool", r.integer == 0   ? "backup"
                     : r.integer == 1 ? "restore"
                                      : "unknown")
        .Add("integer", r.integer);
  } else if (Is(r, command::kStartScan) && r.pointer != nullptr) {
    FeatureSectionTable table;
    std::memcpy(&table, r.pointer, sizeof table);
    // Each Begin needs its End: the inner one closes a section's object, the outer one the list,
    // and only then do further members belong to the line itself.
    line.BeginList("sections");
    for (const FeatureSection& s : table.sections) {
      line.BeginObject()
          .Add("id", s.id)
          .Add("parent", s.parentId)
          .Add("label", std::u16string_view(WideOrEmpty(s.label)));
      if (s.icon != nullptr) line.Add("icon", ImageName(s.icon));
      line.End();
    }
    line.End();
    rectAt("column", r.data);
    line.AddWindow("deviceKey", table.deviceKey).AddWindow("window", table.window);
  } else {
    // Every other record: the fields it carries, named for what they hold in that command.
    const FieldNames names = NamesOf(r.name);
    // Empty fields are left out, so an integer of 0 is not written here, and an expect pattern
    // asking for "integer": 0 in such a record finds no match.
    if (r.text != nullptr) line.Add(names.text, r.text);
    if (r.wideText != nullptr) line.Add(names.wide, std::u16string_view(r.wideText));
    if (r.integer != 0) line.Add("integer", r.integer);
    if (r.pointer != nullptr) line.AddWindow("pointer", window(r.pointer));
    if (r.data != nullptr) line.AddWindow("data", window(r.data));
    if (r.window != nullptr) line.AddWindow(names.window, r.window);
  }
}

}  // namespace tarvel::host
