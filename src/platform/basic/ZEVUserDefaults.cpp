/*
 * Keeps named settings stores, each holding one JSON object, and looks up values in them by key.
 * GetUserDefaults creates a store on the first request for its name and returns the same pointer
 * until SetSettingsFolder changes the folder, with the registry's mutex guarding both. A load that
 * fails leaves the store with an empty object, so lookups give null or the caller's fallback.
 */
#include "basic/ZEVUserDefaults.h"

#include <cstdio>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

#include "basic/InputFile.h"
#include "basic/JsonParse.h"
#include "process/ProcessShared.h"

namespace {

struct Registry {
  std::mutex mutex;
  std::string folder;
  std::map<std::string, std::unique_ptr<ZEVUserDefaults>> stores;
  // Stores dropped by a folder change stay alive here, because callers may still hold the raw
  // pointers that GetUserDefaults returned.
  std::vector<std::unique_ptr<ZEVUserDefaults>> retired;
};

Registry& TheRegistry() { return process::Shared<Registry>(process::Slot::Settings); }

// Takes exactly a # and six hex digits in either case. "#112233" is gathered as 0x112233 and
// returned as 0x332211, with red in the low byte.
std::optional<std::uint32_t> ParseHexColour(const char* text) {
  std::string_view s(text);
  if (s.size() != 7 || s[0] != '#') return std::nullopt;
  std::uint32_t rgb = 0;
  for (char c : s.substr(1)) {
    int digit;
    if (c >= '0' && c <= '9')
      digit = c - '0';
    else if (c >= 'a' && c <= 'f')
      digit = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
      digit = c - 'A' + 10;
    else
      return std::nullopt;
    rgb = rgb << 4 | static_cast<std::uint32_t>(digit);
  }
  // 0xRRGGBB -> 0x00BBGGRR
  return (rgb & 0xFF) << 16 | (rgb & 0xFF00) | (rgb >> 16 & 0xFF);
}

}  // namespace

ZEVUserDefaults::ZEVUserDefaults(std::string name, const std::string& path) : name_(std::move(name)) {
  // Set before loading, since FindMember needs an object and a missing or failed file leaves this
  // one in place.
  document_.SetObject();
  const InputFile file = ReadInputFile(path, InputKind::SettingsStore);
  if (file.status == InputFile::Status::Missing) return;
  if (!file.Read()) loadError_ = file.problem;
  // Load runs only after a successful read and records its own error, so loadError_ has a reason
  // whichever step failed.
  if (!file.Read() || !Load(file.bytes, path)) {
    std::fprintf(stderr, "settings store \"%s\" keeps its defaults: %s\n", name_.c_str(), loadError_.c_str());
  }
}

ZEVUserDefaults::ZEVUserDefaults(std::string name, std::string_view json, const std::string& where)
    : name_(std::move(name)) {
  document_.SetObject();
  Load(json, where);
}

bool ZEVUserDefaults::Load(std::string_view json, const std::string& where) {
  rapidjson::Document parsed;
  if (const auto error = ParseJson(parsed, json, {kMaxDepth, false})) {
    loadError_ = where + ": " + error->reason + " at byte " + std::to_string(error->offset);
    return false;
  }
  if (!parsed.IsObject()) {
    loadError_ = where + ": the settings must be one JSON object of keys";
    return false;
  }
  // Swapped in only after both checks, so a failed load leaves document_ as it was.
  document_.Swap(parsed);
  loaded_ = true;
  return true;
}

ZEVUserDefaults* ZEVUserDefaults::GetUserDefaults(const char* name) {
  if (name == nullptr) return nullptr;
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  // A new name gets an empty pointer here, filled below under the same lock, so two threads cannot
  // both create the store.
  auto& store = registry.stores[name];
  if (!store) {
    const std::string path = registry.folder.empty() ? std::string() : registry.folder + "/" + name + ".json";
    store = std::make_unique<ZEVUserDefaults>(name, path);
  }
  return store.get();
}

void ZEVUserDefaults::SetSettingsFolder(const std::string& utf8Folder) {
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  registry.folder = utf8Folder;
  for (auto& [name, store] : registry.stores) registry.retired.push_back(std::move(store));
  registry.stores.clear();
}

std::string ZEVUserDefaults::SettingsFolder() {
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  return registry.folder;
}

const rapidjson::Value* ZEVUserDefaults::GetValueObject(const char* key) const {
  if (key == nullptr) return nullptr;
  auto member = document_.FindMember(key);
  return member == document_.MemberEnd() ? nullptr : &member->value;
}

const char* ZEVUserDefaults::GetString(const char* key) const {
  const rapidjson::Value* value = GetValueObject(key);
  // The text belongs to document_, so the pointer is good only as long as the store keeps that
  // value.
  return value != nullptr && value->IsString() ? value->GetString() : nullptr;
}

std::uint32_t ZEVUserDefaults::GetRGB(const char* key, std::uint32_t fallback) const {
  const rapidjson::Value* value = GetValueObject(key);
  if (value == nullptr) return fallback;
  if (value->IsString()) return ParseHexColour(value->GetString()).value_or(fallback);
  // A number is returned as stored, without the swap of red and blue that a text gets: 255 gives
  // the same colour as "#FF0000".
  if (value->IsUint() && value->GetUint() <= 0xFFFFFF) return value->GetUint();
  return fallback;
}
