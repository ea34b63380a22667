#include "permission/AppPermissionGuideWindow.h"

namespace tarvel {
namespace {

const GuideConfig kPermissionGuide{
    {"app-guide-title-desc-[1]", true},
    {{{"app-guide-step-[1]", true}, {"app-guide-step-2", false}, {"app-guide-step-3", false}}},
    {u"connect\\permission\\prompt-picture-1.png", u"connect\\permission\\prompt-picture-2.png",
     u"connect\\permission\\prompt-picture-3.png"},
};

// Kept for the process from the first layout of a permission guide.
std::optional<GuideMetrics> permissionGuideMetrics;

}  // namespace

AppPermissionGuideWindow::AppPermissionGuideWindow()
    : GuideWindow(kPermissionGuide, permissionGuideMetrics) {}

}  // namespace tarvel
