#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace view {

// The markup of the link control (the "SysLink" of Win32): plain text with anchors
//   <A HREF="target">shown text</A>   or   <a href="target" id="name">shown text</a>
// Tag and attribute names are case-insensitive; attribute values are double- or single-quoted (or bare,
// up to a space, "<" or ">"); other tags are shown as text. Several anchors may appear in one text; an
// anchor left open runs to the end of the text.
struct LinkItem {
  int index = 0;          // 0, 1, ... in text order
  std::u16string url;     // the HREF value (may be empty)
  std::u16string id;      // the ID value (may be empty)
  std::size_t begin = 0;  // the shown text of the anchor: [begin, end) of ParsedLinkText::text
  std::size_t end = 0;
};

struct ParsedLinkText {
  std::u16string text;  // what is shown: the markup without its anchor tags
  std::vector<LinkItem> links;

  // The link whose shown text holds the character at `offset`, or null.
  const LinkItem* LinkAt(std::size_t offset) const;
};

ParsedLinkText ParseLinkMarkup(std::u16string_view markup);

}  // namespace view
