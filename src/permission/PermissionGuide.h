#pragma once

#include "controls/GuideDialog.h"
#include "permission/AppPermissionGuideWindow.h"

namespace tarvel {

// The permission window's step-by-step guide: the guide window in its dialog titled "guide". The
// permission window keeps one, creates it with itself and shows it from its settings link:
//
//   guide.dialog.Create(Handle());                          // in the permission window's create handler
//   guide.dialog.Show(Handle(), recheckCallback);           // settings link: "ok" re-checks once
struct PermissionGuide {
  AppPermissionGuideWindow window;
  GuideDialog dialog{window, "guide"};
};

}  // namespace tarvel
