/*
 * Plays the host side of the command protocol so that tests can observe and drive the module. A
 * record the module sends enters at SendThunk, goes to the live host, and is copied by Receive
 * before Answer writes a reply into the same record and a test's hook runs. In the other direction
 * the delivery helpers build a zeroed request and pass it to the callback found in the context
 * that registration handed out. Blocks the module must release are noted through HandedBlocks and
 * checked when the host is destroyed.
 */
#include "support/FakeHost.h"

#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "module/HostString.h"
#include "support/HandedBlocks.h"
#include "support/HostVocabulary.h"

extern "C" std::int32_t RegisterModule(tarvel::ModuleContext* context);

namespace tarvel::test {
namespace {

// SendThunk receives no object pointer, so it finds its host here. The constructor sets it and the
// destructor clears it.
FakeHost* g_current = nullptr;

bool Among(std::string_view name, const auto& names) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

bool AllZero(const void* bytes, std::size_t size) {
  const auto* p = static_cast<const unsigned char*>(bytes);
  for (std::size_t i = 0; i < size; ++i) {
    if (p[i] != 0) return false;
  }
  return true;
}

// The result is stored in SentCommand::reservedZero and not asserted here, so a test has to check
// it.
bool ReservedZero(const CommandRequest& r) {
  return AllZero(r.reserved0, sizeof r.reserved0) && r.reserved28 == 0 &&
         AllZero(r.reserved44, sizeof r.reserved44) && r.reserved60 == 0 &&
         AllZero(r.reserved80, sizeof r.reserved80);
}

// Null becomes an empty string, so a copied label does not show which of the two was sent.
std::u16string CopyWide(const char16_t* text) {
  return text == nullptr ? std::u16string() : std::u16string(text);
}

// Labels are copied as text because the table need only live for the duration of the send. Icons
// and windows are kept as bare pointers and handles.
FeatureTableCopy CopyTable(const FeatureSectionTable& table) {
  FeatureTableCopy copy;
  copy.leadingZero = AllZero(table.zero, sizeof table.zero) && table.reserved308 == 0;
  for (const FeatureSection& s : table.sections) {
    copy.sections.push_back({s.id, s.parentId, s.minusOne, s.icon, CopyWide(s.label)});
  }
  copy.one = table.one;
  copy.fourteen = table.fourteen;
  copy.deviceKey = table.deviceKey;
  copy.window = table.window;
  return copy;
}

// "font:16:bold" or "font:gdiplus:16:bold" -> 16 px bold.
std::optional<gfx::Font> FontOfKey(std::string_view key, bool gdiplus, float scale) {
  const std::string_view prefix = gdiplus ? "font:gdiplus:" : "font:";
  if (!key.starts_with(prefix)) return std::nullopt;
  key.remove_prefix(prefix.size());
  const std::size_t colon = key.find(':');
  // Rejects a key with no weight part, such as "font:16", and one with an empty size, such as
  // "font::bold".
  if (colon == std::string_view::npos || colon == 0) return std::nullopt;
  int size = 0;
  for (char c : key.substr(0, colon)) {
    if (c < '0' || c > '9') return std::nullopt;
    size = size * 10 + (c - '0');
  }
  const std::string_view weight = key.substr(colon + 1);
  if (weight != "normal" && weight != "bold") return std::nullopt;
  // The cast drops the fraction: "font:15:bold" at scale 1.25 gives 18.75 and so an 18 px font.
  return gfx::Font(static_cast<int>(static_cast<float>(size) * scale),
                   weight == "bold" ? gfx::FontWeight::Bold : gfx::FontWeight::Normal);
}

}  // namespace

// --- HostDeviceInfo ---

HostDeviceInfo::HostDeviceInfo() : storage_(device_info::kSize + 1, 0) {
  // Every string object the module reads starts empty and inline, as a host's default-constructed
  // strings are.
  for (std::size_t offset : {device_info::kDeviceId, device_info::kThirdName, device_info::kSecondName,
                             device_info::kFirstName, device_info::kRenameName}) {
    // These initial strings are not entered in strings_, so the destructor skips them; being
    // inline, they have no heap block to free.
    WriteHostStringAt(Get()->bytes, offset, MakeHostString<char16_t>(u""));
  }
  for (std::size_t offset : {device_info::kVendorKey, device_info::kSecondNarrow}) {
    WriteHostStringAt(Get()->bytes, offset, MakeHostString<char>(""));
  }
}

HostDeviceInfo::~HostDeviceInfo() {
  for (const auto& [offset, wide] : strings_) Release(offset, wide);
}

// The block is misaligned, so the string is copied out, released and copied back instead of being
// used in place. The caller must pass the width the string was stored with, since the bytes do not
// record it.
void HostDeviceInfo::Release(std::size_t offset, bool wide) {
  if (wide) {
    HostWideString s;
    std::memcpy(&s, Get()->bytes + offset, sizeof s);
    ReleaseHostString(s);
    WriteHostStringAt(Get()->bytes, offset, s);
  } else {
    HostNarrowString s;
    std::memcpy(&s, Get()->bytes + offset, sizeof s);
    ReleaseHostString(s);
    WriteHostStringAt(Get()->bytes, offset, s);
  }
}

HostDeviceInfo& HostDeviceInfo::SetWide(std::size_t offset, std::u16string_view text) {
  // Setting an offset twice must free the earlier string first, or its heap block would be lost
  // when overwritten. The width used is the recorded one, which may differ from the new text's.
  if (auto it = strings_.find(offset); it != strings_.end()) Release(offset, it->second);
  WriteHostStringAt(Get()->bytes, offset, MakeHostString(text));
  strings_[offset] = true;
  return *this;
}

HostDeviceInfo& HostDeviceInfo::SetNarrow(std::size_t offset, std::string_view text) {
  if (auto it = strings_.find(offset); it != strings_.end()) Release(offset, it->second);
  WriteHostStringAt(Get()->bytes, offset, MakeHostString(text));
  strings_[offset] = false;
  return *this;
}

// --- FakeHost ---

char* FakeHost::HostText(const std::string& text) {
  return handed::MallocText(text, "a host-allocated text");
}

char16_t* FakeHost::HostText(const std::u16string& text) {
  return handed::MallocText(text, "a host-allocated wide text");
}

FakeHost::FakeHost() {
  // Throwing before the assignment leaves the first host current, and the destructor of the failed
  // object does not run to clear it.
  if (g_current != nullptr) throw std::logic_error("one FakeHost at a time");
  g_current = this;
  context_.sendCommand = &FakeHost::SendThunk;
  context_.commandCallback = nullptr;
  context_.registrationValue = 0x5EED;
  context_.imageTable = &images_;
}

FakeHost::~FakeHost() {
  // From here on SendThunk drops whatever the module still sends, so nothing reaches a host that
  // is being destroyed.
  g_current = nullptr;
  if (linkedModule_) {
    // Everything handed over with the records must have been released by the module by now.
    for (const std::string& what : handed::Unreleased())
      ADD_FAILURE() << "the module did not release " << what;
  }
  // Runs for either kind of module, so blocks left over from this host are not reported against
  // the next one.
  handed::ForgetAll();
}

FakeHost* FakeHost::Current() { return g_current; }

void FakeHost::Register() {
  linkedModule_ = true;
  // The module gets the address of context_ itself, and Deliver later reads the callback from that
  // same object.
  RegisterModule(&context_);
}

void FakeHost::Register(std::int32_t (*registerModule)(ModuleContext*)) {
  // A module loaded from elsewhere releases through its own references, which the test program's
  // release hooks do not see.
  linkedModule_ = registerModule == &RegisterModule;
  registerModule(&context_);
}

void FakeHost::AcceptName(std::string name) { acceptedNames_.push_back(std::move(name)); }

bool FakeHost::Knows(std::string_view name, std::int32_t kind) const {
  // Names added through AcceptName or OnSend do not count for kind 1, which is checked against the
  // fixed registered names alone.
  if (kind == 1) return Among(name, kRegisteredNames);
  return Among(name, kRegisteredNames) || Among(name, kUnregisteredNames) || Among(name, acceptedNames_) ||
         hooks_.contains(std::string(name));
}

std::vector<std::string> FakeHost::SentNames() const {
  std::vector<std::string> names;
  for (const SentCommand& c : sent_) names.push_back(c.name);
  return names;
}

std::vector<SentCommand> FakeHost::SentNamed(std::string_view name) const {
  std::vector<SentCommand> found;
  for (const SentCommand& c : sent_) {
    if (c.name == name) found.push_back(c);
  }
  return found;
}

std::size_t FakeHost::CountSent(std::string_view name) const {
  std::size_t count = 0;
  for (const SentCommand& c : sent_) count += c.name == name ? 1 : 0;
  return count;
}

void FakeHost::SetFont(const std::string& key, std::optional<gfx::Font> font) {
  // The given font is used at its own size, without fontScale_. Replacing an entry destroys the
  // HostFont made earlier for that key.
  fonts_[key] = font ? std::make_unique<HostFont>(*font, key.starts_with("font:gdiplus:")) : nullptr;
}

gfx::Font* FakeHost::FontFor(const std::string& key) {
  auto it = fonts_.find(key);
  if (it == fonts_.end()) {
    const bool gdiplus = key.starts_with("font:gdiplus:");
    std::optional<gfx::Font> font = FontOfKey(key, gdiplus, fontScale_);
    // A key that cannot be parsed is stored as a null entry too, so it keeps answering null until
    // SetFont overrides it.
    it = fonts_.emplace(key, font ? std::make_unique<HostFont>(*font, gdiplus) : nullptr).first;
  }
  return it->second ? it->second->Answer() : nullptr;
}

void FakeHost::SetUrl(const std::string& key, std::optional<std::string> url) { urls_[key] = std::move(url); }

void FakeHost::SendThunk(CommandRequest* request) {
  if (g_current != nullptr && request != nullptr) g_current->Receive(*request);
}

void FakeHost::Receive(CommandRequest& r) {
  SentCommand c;
  c.name = r.name == nullptr ? std::string() : std::string(r.name);
  c.kind = r.kind;
  // A null text leaves the optional unset, which lets a test tell it from an empty text. A null
  // name, by contrast, is recorded as empty.
  if (r.text != nullptr) c.text = std::string(r.text);
  if (r.wideText != nullptr) c.wideText = std::u16string(r.wideText);
  c.integer = r.integer;
  c.pointer = r.pointer;
  c.data = r.data;
  c.statusCode = r.statusCode;
  c.replyLength = r.replyLength;
  c.window = r.window;
  c.registrationValue = r.registrationValue;
  c.totalBytes = r.totalBytes;
  c.doneBytes = r.doneBytes;
  c.reservedZero = ReservedZero(r);
  // The failure is non-fatal: the unknown command is still recorded and passed on to Answer, and
  // the module carries on.
  if (!Knows(c.name, c.kind)) {
    ADD_FAILURE() << "the host does not know the command \"" << c.name << "\" (kind " << c.kind << ")";
  }
  // What a pointer refers to depends on the command name, so it is followed just for the names
  // below; for others the address alone is kept.
  if (c.name == "LIBTARVEL_COMMAND_BINGING_BUTTON" && r.pointer != nullptr) {
    c.binding = *static_cast<const BindingRecord*>(r.pointer);
  }
  if (c.name == "LIBTARVEL_COMMAND_START_SCAN" && r.pointer != nullptr) {
    c.sections = CopyTable(*static_cast<const FeatureSectionTable*>(r.pointer));
  }
  if ((c.name == "LIBTARVEL_COMMAND_CHANGE_SIZE" || c.name == "LIBTARVEL_COMMAND_START_SCAN") &&
      r.data != nullptr) {
    c.rect = *static_cast<const HostRect*>(r.data);
  }
  // Stored before the answer and the hook, so a hook finds its own command in Sent() and anything
  // sent from within the hook is listed after it.
  sent_.push_back(std::move(c));
  Answer(r);
  if (auto hook = hooks_.find(sent_.back().name); hook != hooks_.end() && hook->second) {
    Hook run = hook->second;  // a hook may replace itself
    run(r);
  }
}

// The reply goes into the request itself, and a name without a branch leaves it unchanged. The DPI
// value, app name and product alias are fresh tracked blocks that the module must release; fonts,
// URLs and the Wi-Fi title stay owned by the host.
void FakeHost::Answer(CommandRequest& r) {
  const std::string_view name = r.name == nullptr ? std::string_view() : std::string_view(r.name);
  if (r.kind == 1) return;  // a registration has no answer
  if (name == "LIBPLATFORM_COMMAND_GET_DPI_SCALE_PERCENT") {
    r.pointer = dpiScale_ ? handed::New<float>("the DPI answer", *dpiScale_) : nullptr;
  } else if (name == "LIBPLATFORM_COMMAND_GET_FONT" || name == "LIBPLATFORM_COMMAND_GET_GDIPLUS_FONT") {
    r.pointer = r.text == nullptr ? nullptr : FontFor(r.text);
  } else if (name == "LIBPLATFORM_COMMAND_FIND_URL") {
    auto it = r.text == nullptr ? urls_.end() : urls_.find(r.text);
    // A null key, an unknown key and a URL set to nullopt all answer null. Otherwise the pointer
    // refers to the string inside urls_ and lasts until SetUrl changes that entry.
    r.pointer = it == urls_.end() || !it->second ? nullptr : const_cast<char*>(it->second->c_str());
  } else if (name == "LIBTARVEL_COMMAND_GET_APP_NAME") {
    r.wideText = appName_ ? handed::MallocText(*appName_, "the app name") : nullptr;
  } else if (name == "LIBTARVEL_COMMAND_GET_PRODUCT_ALIAS") {
    r.wideText = productAlias_ ? handed::MallocText(*productAlias_, "the product alias") : nullptr;
  } else if (name == "LIBTARVEL_COMMAND_PRESS_WIFI_BUTTON") {
    r.wideText = wifiTitle_.c_str();
  } else if (name == "LIBTARVEL_COMMAND_REMOVE_DEVICE" && r.integer == 1) {
    // The field carries both question and answer: 1 asks, and is overwritten with the value the
    // test set, 0 by default.
    r.integer = removeAnswer_;
  }
}

CommandRequest FakeHost::NewRequest(const char* name) {
  CommandRequest request;
  std::memset(&request, 0, sizeof request);
  // The name is stored as a pointer, so the caller's text must outlive the request.
  request.name = name;
  return request;
}

void FakeHost::Deliver(CommandRequest& request) {
  // Without a callback the request comes back exactly as it was built.
  if (context_.commandCallback != nullptr) context_.commandCallback(&request);
}

void FakeHost::Deliver(const char* name) {
  CommandRequest request = NewRequest(name);
  Deliver(request);
}

win::WindowHandle FakeHost::ShowWindow(std::int64_t showCommand, win::WindowHandle parent, HostRect rect) {
  CommandRequest request = NewRequest("LIBTARVEL_COMMAND_SHOW_WINDOW");
  request.integer = showCommand;
  request.pointer = &rect;
  request.window = parent;
  Deliver(request);
  // The window field goes in as the parent and is read back as the result, so if nothing writes to
  // it the parent is returned.
  return request.window;
}

void FakeHost::ChangeSize(std::int32_t width, std::int32_t height) {
  HostSize size{width, height};
  CommandRequest request = NewRequest("LIBTARVEL_COMMAND_CHANGE_SIZE");
  // The size lives on this stack frame, so the receiver must copy it during the call. It travels
  // in the pointer field, whereas Receive reads a rectangle from the data field of the module's
  // own command of this name.
  request.pointer = &size;
  Deliver(request);
}

void FakeHost::UpdateDeviceInfo(std::int64_t code, HostDeviceInfo& info, win::WindowHandle deviceKey) {
  CommandRequest request = NewRequest("LIBTARVEL_COMMAND_UPDATE_DEVICE_INFO");
  request.integer = code;
  request.data = info.Get();
  request.window = deviceKey;
  Deliver(request);
}

void FakeHost::SwitchConnect(std::int64_t code, const std::function<void(CommandRequest&)>& fill) {
  CommandRequest request = NewRequest("LIBTARVEL_COMMAND_SWITCH_CONNECT");
  request.integer = code;
  // Runs after the code is set, so it can override that as well; an empty function is skipped.
  if (fill) fill(request);
  Deliver(request);
}

void FakeHost::PressWifiButton(std::u16string_view address, std::int32_t number) {
  auto* update = handed::New<WifiCodeUpdate>("a Wi-Fi code record");
  update->address = MakeHostString(address);
  // A long address is a second heap block and is tracked separately from its record. An inline one
  // lives inside the record and goes with it.
  if (!update->address.IsInline()) handed::Hand(update->address.heap, "a Wi-Fi code record's address");
  update->number = number;
  CommandRequest request = NewRequest("LIBTARVEL_COMMAND_PRESS_WIFI_BUTTON");
  request.data = update;
  Deliver(request);
}

}  // namespace tarvel::test
