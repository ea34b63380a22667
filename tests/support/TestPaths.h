#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

namespace tarvel::test {

// The source tree: TARVEL_SOURCE_DIR, or else found from this header's own path.
inline std::filesystem::path SourceDir() {
  if (const char* dir = std::getenv("TARVEL_SOURCE_DIR"); dir != nullptr && *dir != '\0') return dir;
  return std::filesystem::path(__FILE__).lexically_normal().parent_path().parent_path().parent_path();
}

// The build tree: TARVEL_BUILD_DIR, or else the folder above the running test program (tests/).
inline std::filesystem::path BuildDir() {
  if (const char* dir = std::getenv("TARVEL_BUILD_DIR"); dir != nullptr && *dir != '\0') return dir;
  return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path();
}

}  // namespace tarvel::test
