#include "connect/LinkMarkup.h"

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

std::u16string LinkMarkupForm(std::u16string text, std::u16string_view target) {
  std::u16string open = u"<A HREF=\"";
  open += target;
  open += u"\">";
  // End tags first, so that a "$" in the target stays part of the address.
  ReplaceAll(text, u"$", u"</A>");
  ReplaceAll(text, u"|", open);
  return text;
}

std::u16string LinkPlainForm(std::u16string text) {
  ReplaceAll(text, u"|", u"");
  ReplaceAll(text, u"$", u"");
  return text;
}

}  // namespace tarvel
