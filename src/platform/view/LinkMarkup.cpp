#include "view/LinkMarkup.h"

#include <algorithm>
#include <optional>

namespace view {

namespace {

char16_t Lower(char16_t c) { return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c - u'A' + u'a') : c; }
bool IsSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }
bool IsNameChar(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'-' ||
         c == u'_';
}

bool EqualsLower(std::u16string_view s, std::u16string_view lower) {
  if (s.size() != lower.size()) return false;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (Lower(s[i]) != lower[i]) return false;
  }
  return true;
}

// Where the next quote of each kind, and the next end of a bare attribute value (a space or ">"), lies
// from every position: found once for the whole text, so that no tag reading scans the rest of the text
// again (a text with many "<" and an unclosed quote would otherwise cost quadratic time).
class Landmarks {
 public:
  explicit Landmarks(std::u16string_view s)
      : doubleQuote_(s.size() + 1), singleQuote_(s.size() + 1), valueEnd_(s.size() + 1) {
    std::size_t nextDouble = s.size(), nextSingle = s.size(), nextEnd = s.size();
    doubleQuote_[s.size()] = singleQuote_[s.size()] = valueEnd_[s.size()] = s.size();
    for (std::size_t i = s.size(); i-- > 0;) {
      if (s[i] == u'"') nextDouble = i;
      if (s[i] == u'\'') nextSingle = i;
      if (IsSpace(s[i]) || s[i] == u'>') nextEnd = i;
      doubleQuote_[i] = nextDouble;
      singleQuote_[i] = nextSingle;
      valueEnd_[i] = nextEnd;
    }
  }
  // The first position at or after `from` holding `quote` (the text's size when none).
  std::size_t Quote(char16_t quote, std::size_t from) const {
    return quote == u'"' ? doubleQuote_[from] : singleQuote_[from];
  }
  std::size_t ValueEnd(std::size_t from) const { return valueEnd_[from]; }

 private:
  std::vector<std::size_t> doubleQuote_, singleQuote_, valueEnd_;
};

struct Tag {
  bool closing = false;
  bool anchor = false;  // the tag's name is "a"
  std::u16string_view href;
  std::u16string_view id;
  std::size_t length = 0;  // characters of markup the tag takes, "<" to ">"
};

// Reads a tag at `at` (which holds "<"); nothing when the text there is no well-formed tag. Apart from
// the jumps over attribute values, it reads only up to the first character that cannot be in a tag.
std::optional<Tag> ReadTag(std::u16string_view s, std::size_t at, const Landmarks& marks) {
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
  tag.anchor = EqualsLower(s.substr(nameStart, i - nameStart), u"a");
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
    const std::u16string_view attr = s.substr(attrStart, i - attrStart);
    skipSpaces();
    std::u16string_view value;
    if (i < s.size() && s[i] == u'=') {
      ++i;
      skipSpaces();
      if (i >= s.size()) return std::nullopt;
      if (s[i] == u'"' || s[i] == u'\'') {
        const char16_t quote = s[i++];
        const std::size_t end = marks.Quote(quote, i);
        if (end >= s.size()) return std::nullopt;
        value = s.substr(i, end - i);
        i = end + 1;
      } else {
        const std::size_t end = marks.ValueEnd(i);
        value = s.substr(i, end - i);
        i = end;
      }
    }
    if (EqualsLower(attr, u"href")) tag.href = value;
    if (EqualsLower(attr, u"id")) tag.id = value;
  }
  tag.length = i + 1 - at;
  return tag;
}

}  // namespace

// Anchors lie in text order and never overlap: only the last one starting at or before the offset can
// hold it.
const LinkItem* ParsedLinkText::LinkAt(std::size_t offset) const {
  auto after = std::upper_bound(links.begin(), links.end(), offset,
                                [](std::size_t at, const LinkItem& link) { return at < link.begin; });
  if (after == links.begin()) return nullptr;
  const LinkItem& link = *(after - 1);
  return offset < link.end ? &link : nullptr;
}

ParsedLinkText ParseLinkMarkup(std::u16string_view markup) {
  ParsedLinkText parsed;
  if (markup.find(u'<') == std::u16string_view::npos) {
    parsed.text = markup;
    return parsed;
  }
  const Landmarks marks(markup);
  parsed.text.reserve(markup.size());
  std::optional<LinkItem> open;
  auto closeOpen = [&] {
    if (!open) return;
    open->end = parsed.text.size();
    parsed.links.push_back(std::move(*open));
    open.reset();
  };
  std::size_t i = 0;
  while (i < markup.size()) {
    const std::size_t next = markup.find(u'<', i);
    const std::size_t plainEnd = next == std::u16string_view::npos ? markup.size() : next;
    parsed.text.append(markup.substr(i, plainEnd - i));
    i = plainEnd;
    if (i >= markup.size()) break;
    if (auto tag = ReadTag(markup, i, marks); tag && tag->anchor) {
      closeOpen();
      if (!tag->closing) {
        open = LinkItem{static_cast<int>(parsed.links.size()), std::u16string(tag->href),
                        std::u16string(tag->id), parsed.text.size(), 0};
      }
      i += tag->length;
      continue;
    }
    parsed.text += markup[i++];
  }
  closeOpen();
  return parsed;
}

}  // namespace view
