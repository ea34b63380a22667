/*
 * Fills link templates, as markup or plain text, and turns a permission group into a retry link's
 * decimal target and back.
 */
#include "permission/PermissionLinks.h"

#include <charconv>

#include "controls/LinkMarkup.h"
#include "gfx/Utf.h"
#include "module/Resources.h"

namespace tarvel {

std::u16string LinkMarkup(std::u16string_view linkTemplate, std::u16string_view target,
                          std::u16string_view third) {
  return ReplacePlaceholders(
      linkTemplate,
      {{u"1", AnchorStartTag(target)}, {u"2", std::u16string(kAnchorEndTag)}, {u"3", std::u16string(third)}});
}

// Empty values for placeholders 1 and 2 leave the link's words without anchor tags.
std::u16string LinkPlainText(std::u16string_view linkTemplate, std::u16string_view third) {
  return ReplacePlaceholders(linkTemplate, {{u"1", u""}, {u"2", u""}, {u"3", std::u16string(third)}});
}

std::u16string RetryLinkTarget(PermissionType type) { return gfx::ToUtf16(std::to_string(type)); }

PermissionType GroupOfRetryTarget(std::u16string_view target) {
  const std::string text = gfx::ToUtf8(target);
  const char* begin = text.c_str();
  while (*begin == ' ' || *begin == '\t') ++begin;  // leading blanks, as a decimal reading skips them
  // std::from_chars accepts a minus sign but rejects a plus.
  if (*begin == '+') ++begin;
  PermissionType type = 0;
  const auto [end, error] = std::from_chars(begin, text.c_str() + text.size(), type);
  // Text after the digits is ignored, so "3x" gives 3; empty, non-numeric or out-of-range text
  // gives 0.
  return error == std::errc() ? type : 0;
}

}  // namespace tarvel
