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

bool EndsBareValue(char16_t c) { return IsSpace(c) || c == u'>' || c == u'<'; }

// The first position at or after a given one where a character of a kind stands (the text's size when
// none), remembered: the tag reader asks from ever later positions, so each character is looked at
// about once in the whole text. Without it a text with many "<" and an unclosed quote, or without
// spaces, would cost quadratic time: every tag reading would scan the rest of the text again.
template <bool (*Is)(char16_t)>
class NextFinder {
 public:
  std::size_t From(std::u16string_view s, std::size_t from) {
    if (from < asked_ || from > found_) {
      asked_ = found_ = from;
      while (found_ < s.size() && !Is(s[found_])) ++found_;
    }
    return found_;
  }

 private:
  std::size_t asked_ = 0, found_ = 0;  // the first match at or after asked_ is found_
};

bool IsDoubleQuote(char16_t c) { return c == u'"'; }
bool IsSingleQuote(char16_t c) { return c == u'\''; }

struct Landmarks {
  NextFinder<IsDoubleQuote> doubleQuote;
  NextFinder<IsSingleQuote> singleQuote;
  // A bare value never runs into the next tag: else, in a text without spaces, every "<a href=" would
  // read on through all the tags after it.
  NextFinder<EndsBareValue> valueEnd;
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
std::optional<Tag> ReadTag(std::u16string_view s, std::size_t at, Landmarks& marks) {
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
        const std::size_t end = quote == u'"' ? marks.doubleQuote.From(s, i) : marks.singleQuote.From(s, i);
        if (end >= s.size()) return std::nullopt;
        value = s.substr(i, end - i);
        i = end + 1;
      } else {
        const std::size_t end = marks.valueEnd.From(s, i);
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
  Landmarks marks;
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
