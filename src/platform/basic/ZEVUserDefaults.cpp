#include "basic/ZEVUserDefaults.h"

#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>
#include <vector>

namespace {

struct Registry {
  std::mutex mutex;
  std::string folder;
  std::map<std::string, std::unique_ptr<ZEVUserDefaults>> stores;
  std::vector<std::unique_ptr<ZEVUserDefaults>> retired;
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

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
  document_.SetObject();
  std::ifstream file(path, std::ios::binary);
  if (!file) return;
  std::ostringstream content;
  content << file.rdbuf();
  rapidjson::Document parsed;
  parsed.Parse(content.str().c_str());
  if (parsed.HasParseError() || !parsed.IsObject()) return;
  document_.Swap(parsed);
  loaded_ = true;
}

ZEVUserDefaults* ZEVUserDefaults::GetUserDefaults(const char* name) {
  if (name == nullptr) return nullptr;
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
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
  return value != nullptr && value->IsString() ? value->GetString() : nullptr;
}

std::uint32_t ZEVUserDefaults::GetRGB(const char* key, std::uint32_t fallback) const {
  const rapidjson::Value* value = GetValueObject(key);
  if (value == nullptr) return fallback;
  if (value->IsString()) return ParseHexColour(value->GetString()).value_or(fallback);
  if (value->IsUint() && value->GetUint() <= 0xFFFFFF) return value->GetUint();
  return fallback;
}
