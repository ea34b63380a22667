#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

// A compiled gettext catalogue (.mo), read whole into memory. Only the singular form of an entry is
// kept; the header entry (empty source text) and empty translations are left out.
class MoCatalogue {
 public:
  // Nothing when the file is missing, refused (basic/InputFile.h), truncated or not a .mo file;
  // `problem` then says why ("<file>: <reason>"), and is emptied otherwise.
  static std::optional<MoCatalogue> Load(const std::string& path, std::string* problem = nullptr);
  // Nothing when the bytes are not a sound catalogue; `problem` then says what is wrong ("the
  // translation of entry 3 (...) lies past the end of the file"), and is emptied otherwise. Linear in
  // the size of the bytes, whatever the descriptors point at.
  static std::optional<MoCatalogue> Parse(std::string_view bytes, std::string* problem = nullptr);

  // The translation (UTF-16) of a source text, or null.
  const std::u16string* Find(std::string_view source) const;
  std::size_t Size() const { return entries_.size(); }

 private:
  std::unordered_map<std::string, std::u16string> entries_;
};
