#include "view/LinkMarkup.h"

#include <optional>

namespace view {

namespace {

char16_t Lower(char16_t c) { return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c - u'A' + u'a') : c; }
bool IsSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }
bool IsNameChar(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'-' ||
         c == u'_';
}

std::u16string LowerCopy(std::u16string_view s) {
  std::u16string out(s);
  for (auto& c : out) c = Lower(c);
  return out;
}

struct Tag {
  bool closing = false;
  std::u16string name;  // lower case
  std::u16string href;
  std::u16string id;
  std::size_t length = 0;  // characters of markup the tag takes, "<" to ">"
};

// Reads a tag at `at` (which holds "<"); nothing when the text there is no well-formed tag.
std::optional<Tag> ReadTag(std::u16string_view s, std::size_t at) {
  Tag tag;
  std::size_t i = at + 1;
  auto skipSpaces = [&] {
    while (i < s.size() && IsSpace(s[i])) ++i;
  };
  skipSpaces();
  if (i < s.size() && s[i] == u'/') {
    tag.closing = true;
    ++i;
    skipSpaces();
  }
  const std::size_t nameStart = i;
  while (i < s.size() && IsNameChar(s[i])) ++i;
  if (i == nameStart) return std::nullopt;
  tag.name = LowerCopy(s.substr(nameStart, i - nameStart));
  for (;;) {
    skipSpaces();
    if (i >= s.size()) return std::nullopt;
    if (s[i] == u'>') break;
    if (s[i] == u'/' && i + 1 < s.size() && s[i + 1] == u'>') {
      ++i;
      break;
    }
    const std::size_t attrStart = i;
    while (i < s.size() && IsNameChar(s[i])) ++i;
    if (i == attrStart) return std::nullopt;
    const std::u16string attr = LowerCopy(s.substr(attrStart, i - attrStart));
    skipSpaces();
    std::u16string value;
    if (i < s.size() && s[i] == u'=') {
      ++i;
      skipSpaces();
      if (i >= s.size()) return std::nullopt;
      if (s[i] == u'"' || s[i] == u'\'') {
        const char16_t quote = s[i++];
        const std::size_t end = s.find(quote, i);
        if (end == std::u16string_view::npos) return std::nullopt;
        value = s.substr(i, end - i);
        i = end + 1;
      } else {
        const std::size_t valueStart = i;
        while (i < s.size() && !IsSpace(s[i]) && s[i] != u'>') ++i;
        value = s.substr(valueStart, i - valueStart);
      }
    }
    if (attr == u"href") tag.href = value;
    if (attr == u"id") tag.id = value;
  }
  tag.length = i + 1 - at;
  return tag;
}

}  // namespace

const LinkItem* ParsedLinkText::LinkAt(std::size_t offset) const {
  for (const LinkItem& link : links) {
    if (offset >= link.begin && offset < link.end) return &link;
  }
  return nullptr;
}

ParsedLinkText ParseLinkMarkup(std::u16string_view markup) {
  ParsedLinkText parsed;
  std::optional<LinkItem> open;
  auto closeOpen = [&] {
    if (!open) return;
    open->end = parsed.text.size();
    parsed.links.push_back(*open);
    open.reset();
  };
  std::size_t i = 0;
  while (i < markup.size()) {
    if (markup[i] == u'<') {
      if (auto tag = ReadTag(markup, i); tag && tag->name == u"a") {
        closeOpen();
        if (!tag->closing) {
          open = LinkItem{static_cast<int>(parsed.links.size()), tag->href, tag->id, parsed.text.size(), 0};
        }
        i += tag->length;
        continue;
      }
    }
    parsed.text += markup[i++];
  }
  closeOpen();
  return parsed;
}

}  // namespace view
