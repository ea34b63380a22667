#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include <rapidjson/document.h>

// A settings store: one JSON document, <settings folder>/<name>.json, whose top-level members are the
// keys ("color:common:button:normal", "email:support", "brand"). Colours are stored as "#RRGGBB".
// Stores are read once, on first use, and live for the process, so the texts and nodes they hand out
// stay valid. Thread-safe.
class ZEVUserDefaults {
 public:
  // The store of that name (never null for a name; a store whose file is missing or malformed is
  // empty, and a malformed one is reported once on standard error with the file and the reason).
  // Null for a null name.
  static ZEVUserDefaults* GetUserDefaults(const char* name);

  // Where the stores are read from; the host sets it at start. Stores read before a change stay
  // alive (what they handed out stays valid) but later look-ups read the new folder.
  static void SetSettingsFolder(const std::string& utf8Folder);
  static std::string SettingsFolder();

  // The colour under `key` as 0x00BBGGRR: "#RRGGBB" text, or a number taken as 0x00BBGGRR.
  // `fallback` when the key is absent or holds anything else.
  std::uint32_t GetRGB(const char* key, std::uint32_t fallback = 0) const;
  // The text under `key`, owned by the store; null when absent or not a text.
  const char* GetString(const char* key) const;
  // The JSON node under `key`, owned by the store; null when absent.
  const rapidjson::Value* GetValueObject(const char* key) const;

  const std::string& Name() const { return name_; }
  // Whether the store's file was found and parsed.
  bool IsLoaded() const { return loaded_; }
  // Why the store's file was refused ("<file>: <reason> at byte <n>"); empty when it was read or when
  // there is no file.
  const std::string& LoadError() const { return loadError_; }

  // Stores nest at most this deep (the root object is level 1).
  static constexpr int kMaxDepth = 64;

  ZEVUserDefaults(std::string name, const std::string& path);
  // A store read from `json`; `where` names it in LoadError. Not registered, never reported.
  ZEVUserDefaults(std::string name, std::string_view json, const std::string& where);

 private:
  std::string name_;
  bool Load(std::string_view json, const std::string& where);

  rapidjson::Document document_;
  bool loaded_ = false;
  std::string loadError_;
};
