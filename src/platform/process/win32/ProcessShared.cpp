// The process's directory of shared platform instances on Windows. It is published in-process only: a
// message-only window (HWND_MESSAGE) of our class whose title is the build's fingerprint and whose
// GWLP_USERDATA holds the directory's address. A copy finds it with FindWindowExW and accepts it only
// when GetWindowThreadProcessId says the window is this process's and the directory's own fingerprint
// matches; nothing another process can plant (an environment variable, a named kernel object) is read.
//
// The window's procedure is user32's DefWindowProcW, so the window stays harmless when the copy that
// made it is unloaded. It belongs to the thread that first asked for a shared instance (the window
// thread, in practice); were that thread to end, the window would go with it and later copies would
// make a directory of their own.

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <string>

#include "process/BuildId.h"
#include "process/ProcessShared.h"

namespace process::detail {

namespace {

constexpr wchar_t kClassName[] = L"TarvelProcessShared";
constexpr char kMagic[8] = "tarvel1";

struct Entry {
  void* instance = nullptr;
  std::size_t size = 0;
};

struct Directory {
  char magic[8];
  char fingerprint[160];
  CRITICAL_SECTION lock;
  std::array<Entry, static_cast<std::size_t>(Slot::Count)> entries;
};

// Only copies of one build share: the platform sources' digest (cmake/BuildId.cmake), the compiler and
// its C++ library, the pointer size.
std::string Fingerprint() {
  std::string text = std::string("tarvel-platform ") + TARVEL_PLATFORM_BUILD_ID + " gcc " + __VERSION__ +
                     " libstdc++ " + std::to_string(__GLIBCXX__) + " p" + std::to_string(sizeof(void*));
  if (text.size() >= sizeof(Directory::fingerprint)) text.resize(sizeof(Directory::fingerprint) - 1);
  return text;
}

std::wstring Wide(const std::string& ascii) { return std::wstring(ascii.begin(), ascii.end()); }

bool Matches(const Directory* directory, const std::string& fingerprint) {
  return directory != nullptr && std::memcmp(directory->magic, kMagic, sizeof kMagic) == 0 &&
         fingerprint == directory->fingerprint;
}

// The directory a copy of this build published in this process, if any.
Directory* Find(const std::string& fingerprint) {
  const std::wstring title = Wide(fingerprint);
  HWND after = nullptr;
  while (HWND hwnd = ::FindWindowExW(HWND_MESSAGE, after, kClassName, title.c_str())) {
    after = hwnd;
    DWORD process = 0;
    ::GetWindowThreadProcessId(hwnd, &process);
    if (process != ::GetCurrentProcessId()) continue;
    auto* directory = reinterpret_cast<Directory*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (Matches(directory, fingerprint)) return directory;
  }
  return nullptr;
}

HINSTANCE ThisModule() {
  HMODULE module = nullptr;
  ::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&Find), &module);
  return static_cast<HINSTANCE>(module);
}

Directory* MakeDirectory(const std::string& fingerprint) {
  auto* directory = new Directory{};
  std::memcpy(directory->magic, kMagic, sizeof kMagic);
  std::memcpy(directory->fingerprint, fingerprint.c_str(), fingerprint.size() + 1);
  ::InitializeCriticalSection(&directory->lock);
  return directory;
}

// Publishes `directory`; false when no window could be made (the copy then keeps it to itself).
bool Publish(Directory* directory, const std::string& fingerprint) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = &::DefWindowProcW;
  wc.hInstance = ThisModule();
  wc.lpszClassName = kClassName;
  if (::RegisterClassExW(&wc) == 0 && ::GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return false;
  HWND hwnd = ::CreateWindowExW(0, kClassName, Wide(fingerprint).c_str(), 0, 0, 0, 0, 0, HWND_MESSAGE,
                                nullptr, wc.hInstance, nullptr);
  if (hwnd == nullptr) return false;
  ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(directory));
  return true;
}

Directory& TheDirectory() {
  static Directory* const directory = [] {
    const std::string fingerprint = Fingerprint();
    if (Directory* found = Find(fingerprint)) return found;
    Directory* made = MakeDirectory(fingerprint);
    if (!Publish(made, fingerprint))
      std::fprintf(stderr,
                   "tarvel-platform: cannot publish the process's shared state; this copy keeps its own\n");
    return made;
  }();
  return *directory;
}

}  // namespace

void* SharedInstance(Slot slot, std::size_t size, Make make) {
  Directory& directory = TheDirectory();
  Entry& entry = directory.entries[static_cast<std::size_t>(slot)];
  ::EnterCriticalSection(&directory.lock);
  void* instance = entry.instance;
  if (instance == nullptr) {
    instance = make();
    entry.instance = instance;
    entry.size = size;
  } else if (entry.size != size) {
    std::fprintf(
        stderr,
        "tarvel-platform: the shared state %u has %zu bytes in another copy, %zu here; this copy keeps "
        "its own\n",
        static_cast<unsigned>(slot), entry.size, size);
    instance = make();
  }
  ::LeaveCriticalSection(&directory.lock);
  return instance;
}

}  // namespace process::detail
