#include "permission/MobileMtpGuideWindow.h"

namespace tarvel {
namespace {

const GuideConfig kMtpGuide{
    {"mobile-mtp-guide-title-desc", false},
    {{{"mobile-mtp-guide-step-1", false},
      {"mobile-mtp-guide-step-2", false},
      {"mobile-mtp-guide-step-3", false}}},
    {u"connect\\mtp\\usb-prompt-picture-1.png", u"connect\\mtp\\usb-prompt-picture-2.png",
     u"connect\\mtp\\usb-prompt-picture-3.png"},
};

// Kept for the process from the first layout of an MTP guide, apart from the permission guide's.
std::optional<GuideMetrics> mtpGuideMetrics;

}  // namespace

MobileMtpGuideWindow::MobileMtpGuideWindow() : GuideWindow(kMtpGuide, mtpGuideMetrics) {}

}  // namespace tarvel
