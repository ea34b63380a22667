#pragma once

// The permission window's link texts: translated templates whose [1] and [2] open and close an anchor
// of the link control, and whose [3] (the privacy text) is the app name.

#include <string>
#include <string_view>

#include "permission/PermissionTypes.h"

namespace tarvel {

// The settings link's target: the click is what counts, not where it points.
inline constexpr std::u16string_view kSettingsLinkTarget = u"xxx";

// The template with [1] = the link control's anchor start tag for `target` (controls/LinkMarkup.h: the
// target cannot change the markup), [2] = its end tag and [3] = `third`.
std::u16string LinkMarkup(std::u16string_view linkTemplate, std::u16string_view target,
                          std::u16string_view third = {});
// The template as shown: [1] and [2] dropped, [3] = `third`.
std::u16string LinkPlainText(std::u16string_view linkTemplate, std::u16string_view third = {});

// A retry link's target is its group's number; reading it back, a target that is not a decimal number
// gives group 0.
std::u16string RetryLinkTarget(PermissionType type);
PermissionType GroupOfRetryTarget(std::u16string_view target);

}  // namespace tarvel
