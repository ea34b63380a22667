/*
 * Loads the module's shared library with dlopen and hands back its RegisterModule entry, or null
 * with the reason in `error`.
 */
#include "ModuleLoader.h"

#include <dlfcn.h>

namespace tarvel::host {

RegisterFunction LoadModule(const std::string& path, std::string* error) {
  // RTLD_NOW resolves the library's functions here, so a missing one fails the load, not a later
  // call.
  void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    *error = "cannot load the module " + path + ": " + dlerror();
    return nullptr;
  }
  void* symbol = dlsym(library, "RegisterModule");
  if (symbol == nullptr) {
    *error = path + " has no RegisterModule";
    return nullptr;
  }
  return reinterpret_cast<RegisterFunction>(symbol);
}

}  // namespace tarvel::host
