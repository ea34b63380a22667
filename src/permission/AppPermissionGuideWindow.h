#pragma once

#include "controls/GuideWindow.h"

namespace tarvel {

// How to grant the companion app its permissions in the phone's settings, in three captioned pictures;
// the content of the permission window's guide dialog. The description and the first caption name the
// app ("LIBTARVEL_COMMAND_GET_APP_NAME", asked once at creation).
class AppPermissionGuideWindow : public GuideWindow {
 public:
  AppPermissionGuideWindow();
};

}  // namespace tarvel
