/*
 * Turns texts with "|" and "$" link marks into anchor markup or into plain text, both by way of
 * ReplaceAll.
 */
#include "connect/LinkMarkup.h"

namespace tarvel {

int ReplaceAll(std::u16string& text, std::u16string_view pattern, std::u16string_view replacement) {
  // An empty pattern would match at every position and the loop would not end.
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

// Escapes the characters that could end the attribute or tag early: a"b gives <A HREF="a%22b">.
std::u16string AnchorStartTag(std::u16string_view target) {
  std::u16string tag = u"<A HREF=\"";
  for (const char16_t c : target) {
    switch (c) {
      case u'"': tag += u"%22"; break;
      case u'<': tag += u"%3C"; break;
      case u'>': tag += u"%3E"; break;
      default: tag += c; break;
    }
  }
  tag += u"\">";
  return tag;
}

std::u16string LinkMarkupForm(std::u16string text, std::u16string_view target) {
  // End tags first, so that a "$" in the target stays part of the address.
  ReplaceAll(text, u"$", kAnchorEndTag);
  // A "|" within the target survives, because ReplaceAll continues after the inserted tag.
  ReplaceAll(text, u"|", AnchorStartTag(target));
  return text;
}

std::u16string LinkPlainForm(std::u16string text) {
  ReplaceAll(text, u"|", u"");
  ReplaceAll(text, u"$", u"");
  return text;
}

}  // namespace tarvel
