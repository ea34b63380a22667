#pragma once

#include "controls/GuideDialog.h"
#include "permission/MobileMtpGuideWindow.h"

namespace tarvel {

// The connection window's Notice dialog: the MTP guide in its dialog titled "Notice", created hidden
// with the connection window and shown on every entry into MtpNotice. Its "ok" only closes it.
struct MtpNoticeDialog {
  MobileMtpGuideWindow window;
  GuideDialog dialog{window, "Notice"};
};

}  // namespace tarvel
