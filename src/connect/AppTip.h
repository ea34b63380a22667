#pragma once

#include <string>
#include <string_view>

namespace tarvel {

// The app tip's text buffer holds 260 wide characters with its terminator.
inline constexpr std::size_t kAppTipCapacity = 260;

// The translated tip format with its "%s" replaced by the product alias, cut to fit the tip's buffer
// (a cut never splits a surrogate pair). Only the first "%s" is a placeholder: the alias is the host's
// text and is never read as a format.
std::u16string FormatAppTip(std::u16string_view format, std::u16string_view alias);

// The translated tip format, looked up once per process.
const std::u16string& AppTipFormat();

}  // namespace tarvel
