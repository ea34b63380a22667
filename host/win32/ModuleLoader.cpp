// The module and the executable's folder on Windows: LoadLibraryW and GetProcAddress,
// GetModuleFileNameW.
#include "ModuleLoader.h"

#include <windows.h>

#include <vector>

#include "AssetPaths.h"

namespace tarvel::host {

namespace {

// The system's text for an error code, without its line break, its "%1" (the texts of loader errors
// have one, "Bad EXE format for %1.") replaced by `subject`.
std::string SystemMessage(DWORD code, const std::string& subject) {
  char* text = nullptr;
  const DWORD length = ::FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
      code, 0, reinterpret_cast<char*>(&text), 0, nullptr);
  std::string message = length > 0 && text != nullptr ? std::string(text, length) : std::string();
  if (text != nullptr) ::LocalFree(text);
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == ' '))
    message.pop_back();
  for (std::size_t at = message.find("%1"); at != std::string::npos;
       at = message.find("%1", at + subject.size()))
    message.replace(at, 2, subject);
  return message.empty() ? "error " + std::to_string(code) : message;
}

}  // namespace

const char* ModuleFileName() { return "tarvel.dll"; }

RegisterFunction LoadModule(const std::filesystem::path& path, std::string* error) {
  // A missing DLL or one of its imports answers an error here, never a dialog of the system's.
  const UINT previous = ::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  HMODULE library = ::LoadLibraryW(path.wstring().c_str());
  const DWORD code = ::GetLastError();
  ::SetErrorMode(previous);
  if (library == nullptr) {
    *error = "cannot load the module " + path.string() + ": " + SystemMessage(code, path.filename().string());
    return nullptr;
  }
  FARPROC symbol = ::GetProcAddress(library, "RegisterModule");
  if (symbol == nullptr) {
    *error = path.string() + " has no RegisterModule";
    return nullptr;
  }
  return reinterpret_cast<RegisterFunction>(reinterpret_cast<void*>(symbol));
}

std::filesystem::path ExecutableDir() {
  std::vector<wchar_t> name(MAX_PATH);
  for (;;) {
    const DWORD length = ::GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
    if (length == 0) return std::filesystem::current_path();
    if (length < name.size()) return std::filesystem::path(std::wstring(name.data(), length)).parent_path();
    name.resize(name.size() * 2);
  }
}

}  // namespace tarvel::host
