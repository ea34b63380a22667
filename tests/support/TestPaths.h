#pragma once

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

namespace tarvel::test {

// The source tree: TARVEL_SOURCE_DIR, or else the tree the program was built from. __FILE__ is the
// last resort only: a compiler cache with a base folder makes it relative, and a benchmark run from
// another folder would then find no settings.
inline std::filesystem::path SourceDir() {
  if (const char* dir = std::getenv("TARVEL_SOURCE_DIR"); dir != nullptr && *dir != '\0') return dir;
#ifdef TARVEL_SOURCE_TREE
  return TARVEL_SOURCE_TREE;
#endif
  return std::filesystem::path(__FILE__).lexically_normal().parent_path().parent_path().parent_path();
}

// The build tree: TARVEL_BUILD_DIR, or else the folder above the running test program (tests/).
inline std::filesystem::path BuildDir() {
  if (const char* dir = std::getenv("TARVEL_BUILD_DIR"); dir != nullptr && *dir != '\0') return dir;
  return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path();
}

// A new, empty folder under the system's temporary folder, named `prefix` and a random number; the
// caller removes it.
inline std::filesystem::path NewTempFolder(const std::string& prefix) {
  std::random_device random;
  for (;;) {
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / (prefix + std::to_string(random()));
    if (std::filesystem::create_directory(folder)) return folder;  // false: the name was taken
  }
}

}  // namespace tarvel::test
