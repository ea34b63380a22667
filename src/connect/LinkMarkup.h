#pragma once

#include <string>
#include <string_view>

namespace tarvel {

// Replaces every occurrence of `pattern` in `text`, searching on after each inserted replacement (so a
// replacement that contains the pattern is not replaced again). Returns the number of replacements.
int ReplaceAll(std::u16string& text, std::u16string_view pattern, std::u16string_view replacement);

// The connection window's texts mark a link as "|" link text "$". The markup form turns each mark into
// an anchor of the link control with `target` as its HREF; the plain form drops the marks (it is what
// the control's size is measured from).
std::u16string LinkMarkupForm(std::u16string text, std::u16string_view target);
std::u16string LinkPlainForm(std::u16string text);

}  // namespace tarvel
