#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <rapidjson/document.h>

// A settings store: one JSON document, <settings folder>/<name>.json, whose top-level members are the
// keys ("color:common:button:normal", "email:support", "brand"). Colours are stored as "#RRGGBB".
// Stores are read once, on first use, and live for the process, so the texts and nodes they hand out
// stay valid. Thread-safe.
class ZEVUserDefaults {
 public:
  // The store of that name (never null for a name; a store whose file is missing or malformed is
  // empty). Null for a null name.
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

  ZEVUserDefaults(std::string name, const std::string& path);

 private:
  std::string name_;
  rapidjson::Document document_;
  bool loaded_ = false;
};
