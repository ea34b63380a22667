#include "controls/LinkMarkup.h"

namespace tarvel {

int ReplaceAll(std::u16string& text, std::u16string_view pattern, std::u16string_view replacement) {
  if (pattern.empty()) return 0;
  int count = 0;
  std::size_t position = 0;
  while ((position = text.find(pattern, position)) != std::u16string::npos) {
    text.replace(position, pattern.size(), replacement);
    position += replacement.size();
    ++count;
  }
  return count;
}

namespace {

// Appends `text` with the characters that would start or end a tag percent-encoded, and the double
// quote too when the text goes inside a quoted value.
void AppendInert(std::u16string& out, std::u16string_view text, bool quoted) {
  for (const char16_t c : text) {
    switch (c) {
      case u'"': out += quoted ? u"%22" : u"\""; break;
      case u'<': out += u"%3C"; break;
      case u'>': out += u"%3E"; break;
      default: out += c; break;
    }
  }
}

}  // namespace

std::u16string AnchorStartTag(std::u16string_view target) {
  std::u16string tag = u"<A HREF=\"";
  AppendInert(tag, target, true);
  tag += u"\">";
  return tag;
}

std::u16string LinkMarkupText(std::u16string_view text) {
  std::u16string out;
  AppendInert(out, text, false);
  return out;
}

std::u16string LinkMarkupForm(std::u16string text, std::u16string_view target) {
  // End tags first, so that a "$" in the target stays part of the address.
  ReplaceAll(text, u"$", kAnchorEndTag);
  ReplaceAll(text, u"|", AnchorStartTag(target));
  return text;
}

std::u16string LinkPlainForm(std::u16string text) {
  ReplaceAll(text, u"|", u"");
  ReplaceAll(text, u"$", u"");
  return text;
}

}  // namespace tarvel
