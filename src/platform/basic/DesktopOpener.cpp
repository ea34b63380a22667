#include "basic/DesktopOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <thread>

extern char** environ;

namespace basic {

// Runs the desktop opener with the address as one argument, no shell involved. The child is reaped by
// a detached thread so that no zombie stays behind.
bool OpenWithDesktop(const std::string& utf8Url) {
  char opener[] = "xdg-open";
  std::string argument = utf8Url;
  char* argv[] = {opener, argument.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, opener, nullptr, nullptr, argv, environ) != 0) return false;
  std::thread([pid] {
    int status = 0;
    waitpid(pid, &status, 0);
  }).detach();
  return true;
}

}  // namespace basic
