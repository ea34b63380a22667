#pragma once

#include <string>
#include <string_view>

namespace tarvel {

// Replaces every occurrence of `pattern` in `text`, searching on after each inserted replacement (so a
// replacement that contains the pattern is not replaced again). Returns the number of replacements.
int ReplaceAll(std::u16string& text, std::u16string_view pattern, std::u16string_view replacement);

// The start tag of a link control's anchor with `target` as its HREF. Characters that would end the
// quoted value or start a tag (", <, >; never valid in an address) are percent-encoded, so an address
// cannot change the markup around it.
std::u16string AnchorStartTag(std::u16string_view target);
inline constexpr std::u16string_view kAnchorEndTag = u"</A>";

// A text from outside (a settings value) placed into link markup as text: "<" and ">" are
// percent-encoded as in an address, so the text can open no tag (no anchor of its own).
std::u16string LinkMarkupText(std::u16string_view text);

// The connection window's texts mark a link as "|" link text "$". The markup form turns each mark into
// an anchor of the link control with `target` as its HREF; the plain form drops the marks (it is what
// the control's size is measured from).
std::u16string LinkMarkupForm(std::u16string text, std::u16string_view target);
std::u16string LinkPlainForm(std::u16string text);

}  // namespace tarvel
