#pragma once

#include <cstdlib>

namespace tarvel::test {

// Sets a variable of the test process's environment (setenv, or _putenv_s on Windows).
inline void SetEnvironment(const char* name, const char* value) {
#ifdef _WIN32
  _putenv_s(name, value);
#else
  setenv(name, value, 1);
#endif
}

}  // namespace tarvel::test
