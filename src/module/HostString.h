#pragma once

// Making, reading and releasing the host's string objects (HostString in HostAbi.h). Heap blocks
// come from malloc and go back with free: host and module share the C heap.

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "HostAbi.h"

namespace tarvel {

// The text of a string object. A length beyond its buffer or block is cut to it; a heap form without a
// block reads as empty.
template <typename Char>
std::basic_string<Char> ReadHostString(const HostString<Char>& s) {
  if (s.IsInline()) {
    const std::size_t length = std::min<std::size_t>(s.length, HostString<Char>::kInlineCapacity);
    return std::basic_string<Char>(s.inlineBuffer, length);
  }
  if (s.heap == nullptr) return {};
  // The block holds `capacity` characters: a length beyond it is cut rather than read past the block.
  return std::basic_string<Char>(s.heap, std::min(s.length, s.capacity));
}

// A string object holding a copy of `text` (the heap form when it does not fit the inline buffer). When
// the heap block cannot be had the result is empty.
template <typename Char>
HostString<Char> MakeHostString(std::basic_string_view<Char> text) {
  HostString<Char> s;
  std::memset(&s, 0, sizeof s);
  if (text.size() <= HostString<Char>::kInlineCapacity) {
    std::copy(text.begin(), text.end(), s.inlineBuffer);
    s.length = static_cast<std::uint32_t>(text.size());
    s.capacity = static_cast<std::uint32_t>(HostString<Char>::kInlineCapacity);
    return s;
  }
  auto* block = static_cast<Char*>(std::malloc((text.size() + 1) * sizeof(Char)));
  if (block == nullptr) {
    s.capacity = static_cast<std::uint32_t>(HostString<Char>::kInlineCapacity);
    return s;
  }
  std::copy(text.begin(), text.end(), block);
  block[text.size()] = Char{};
  s.heap = block;
  s.length = static_cast<std::uint32_t>(text.size());
  s.capacity = static_cast<std::uint32_t>(text.size());
  return s;
}

// Frees the heap block, if any, and leaves an empty inline string.
template <typename Char>
void ReleaseHostString(HostString<Char>& s) {
  if (!s.IsInline()) std::free(s.heap);
  std::memset(&s, 0, sizeof s);
  s.capacity = static_cast<std::uint32_t>(HostString<Char>::kInlineCapacity);
}

// The string object at a byte offset of a host block, read with memcpy (the block may be unaligned).
template <typename Char>
std::basic_string<Char> ReadHostStringAt(const void* block, std::size_t offset) {
  if (block == nullptr) return {};
  HostString<Char> s;
  std::memcpy(&s, static_cast<const unsigned char*>(block) + offset, sizeof s);
  return ReadHostString(s);
}

template <typename Char>
void WriteHostStringAt(void* block, std::size_t offset, const HostString<Char>& s) {
  std::memcpy(static_cast<unsigned char*>(block) + offset, &s, sizeof s);
}

// The receiver's release of a WifiCodeUpdate: the string, then the record the host allocated with new.
inline void ReleaseWifiCodeUpdate(WifiCodeUpdate* update) {
  if (update == nullptr) return;
  ReleaseHostString(update->address);
  delete update;
}

// A connection status record carries texts that the host allocated (malloc) for the module to free:
// the narrow text at offset 20 with status 7, the wide text at offset 40 with status 14. Whoever drops
// such a record instead of applying it releases them, and the record then no longer points at them.
inline void ReleaseStatusTexts(CommandRequest& record) {
  if (record.statusCode == 7) {
    std::free(const_cast<char*>(record.text));
    record.text = nullptr;
  } else if (record.statusCode == 14) {
    std::free(record.pointer);
    record.pointer = nullptr;
  }
}

}  // namespace tarvel
