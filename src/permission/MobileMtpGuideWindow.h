#pragma once

#include "controls/GuideWindow.h"

namespace tarvel {

// How to switch the phone's USB connection to file transfer (MTP), in three captioned pictures; the
// content of the connection window's Notice dialog. Its texts are shown as translated, with no
// placeholders filled, and it asks the host for nothing.
class MobileMtpGuideWindow : public GuideWindow {
 public:
  MobileMtpGuideWindow();
};

}  // namespace tarvel
