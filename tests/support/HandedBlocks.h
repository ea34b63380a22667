#pragma once

// Blocks the host hands to the module for the module to release: texts allocated with malloc (app name,
// product alias, the status texts of codes 7 and 14) and records allocated with new (the DPI answer,
// a WifiCodeUpdate and its long address). The test programs are linked with the linker's --wrap for
// free and for the two plain operator deletes, so every release passes through here and a release the
// module forgets fails a test in any build, not only under LeakSanitizer.

#include <cstddef>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace tarvel::test::handed {

// Notes a block as handed over; `what` names it in failure messages (a string literal).
void Hand(const void* block, const char* what);
// What was handed over and not yet released, by name.
std::vector<std::string> Unreleased();
// Handed blocks released since the start of the process.
std::size_t ReleasedCount();
// Stops watching the blocks still outstanding (a test that hands blocks to a module it does not link).
void ForgetAll();

// A malloc'd copy of a NUL-terminated text, handed over.
template <typename Char>
Char* MallocText(const std::basic_string<Char>& text, const char* what) {
  auto* block = static_cast<Char*>(std::malloc((text.size() + 1) * sizeof(Char)));
  text.copy(block, text.size());
  block[text.size()] = Char{};
  Hand(block, what);
  return block;
}

// A block made with new, handed over.
template <typename T, typename... Args>
T* New(const char* what, Args&&... args) {
  T* object = new T(std::forward<Args>(args)...);
  Hand(object, what);
  return object;
}

}  // namespace tarvel::test::handed
