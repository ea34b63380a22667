// The module and the executable's folder on Linux: dlopen, /proc/self/exe.
#include "ModuleLoader.h"

#include <dlfcn.h>

#include "AssetPaths.h"

namespace tarvel::host {

const char* ModuleFileName() { return "libtarvel.so"; }

RegisterFunction LoadModule(const std::filesystem::path& path, std::string* error) {
  // RTLD_NOW makes an unresolved function fail here, with a message, and not at its first call.
  // RTLD_LOCAL keeps the module's symbols from resolving those of libraries loaded later.
  void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    *error = "cannot load the module " + path.string() + ": " + dlerror();
    return nullptr;
  }
  void* symbol = dlsym(library, "RegisterModule");
  if (symbol == nullptr) {
    *error = path.string() + " has no RegisterModule";
    return nullptr;
  }
  // The library is not closed again, so the pointer stays valid until the process ends.
  return reinterpret_cast<RegisterFunction>(symbol);
}

std::filesystem::path ExecutableDir() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::current_path() : exe.parent_path();
}

}  // namespace tarvel::host
