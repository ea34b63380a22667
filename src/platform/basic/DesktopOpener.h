#pragma once

#include <string>

namespace basic {

// Opens an address with the system's handler for it: the desktop's opener (xdg-open, DesktopOpener.cpp)
// or the Windows shell (ShellExecuteW, win32/DesktopOpener.cpp). The address is one argument and no
// command interpreter sees it; ZEVUtilityApp::OpenUrl checked it before. True when the handler started.
bool OpenWithDesktop(const std::string& utf8Url);

}  // namespace basic
