#include "basic/ZEVUtilityApp.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "basic/DesktopOpener.h"
#include "basic/Helper.h"
#include "process/ProcessShared.h"

namespace {

struct AppState {
  std::mutex mutex;
  ZEVUtilityApp::UrlOpener opener;
  std::string themesDir;
};

AppState& State() { return process::Shared<AppState>(process::Slot::App); }

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  }
  return true;
}

}  // namespace

bool ZEVUtilityApp::IsOpenableUrl(std::string_view url) {
  std::string_view rest;
  if (StartsWithNoCase(url, "https://"))
    rest = url.substr(8);
  else if (StartsWithNoCase(url, "http://"))
    rest = url.substr(7);
  else
    return false;
  // A user-info part ("https://example.com@evil.example/") makes the address look like one host while it
  // opens another, and a backslash ends the host for browsers but not for other parsers: both refused.
  const std::size_t hostEnd = rest.find_first_of("/?#");
  const std::string_view host = rest.substr(0, hostEnd);
  if (host.empty() || host.front() == ':' || host.find_first_of("@\\") != std::string_view::npos)
    return false;
  for (unsigned char c : url) {
    if (c <= 0x20 || c == 0x7F) return false;  // spaces and control characters never belong in an address
  }
  return true;
}

bool ZEVUtilityApp::OpenUrl(const char* utf8Url) {
  if (utf8Url == nullptr || !IsOpenableUrl(utf8Url)) return false;
  UrlOpener opener;
  {
    std::lock_guard lock(State().mutex);
    opener = State().opener;
  }
  return opener ? opener(utf8Url) : basic::OpenWithDesktop(utf8Url);
}

void ZEVUtilityApp::SetUrlOpener(UrlOpener opener) {
  // The opener may be called by the code of another copy of the platform in the process (a host's and
  // tarvel.dll's on Windows): what it throws stays in this copy, and the address counts as not opened.
  if (opener) {
    opener = [inner = std::move(opener)](const std::string& url) {
      try {
        return inner(url);
      } catch (...) {
        std::fputs("the URL opener failed\n", stderr);
        return false;
      }
    };
  }
  std::lock_guard lock(State().mutex);
  State().opener = std::move(opener);
}

void ZEVUtilityApp::SetProductThemesDir(const std::string& utf8Folder) {
  std::string folder = utf8Folder;
  if (!folder.empty() && folder.back() != '/') folder += '/';
  std::lock_guard lock(State().mutex);
  State().themesDir = std::move(folder);
}

std::string ZEVUtilityApp::ProductThemesDir() {
  std::lock_guard lock(State().mutex);
  return State().themesDir;
}

char16_t* ZEVUtilityApp::GetProductThemesDir() {
  const std::u16string folder = Helper::Utf8ToWString(ProductThemesDir());
  auto* block = static_cast<char16_t*>(std::malloc((folder.size() + 1) * sizeof(char16_t)));
  if (block == nullptr) return nullptr;
  folder.copy(block, folder.size());
  block[folder.size()] = u'\0';
  return block;
}

std::optional<std::string> ZEVUtilityApp::ThemeFilePath(std::string_view relativePath) {
  std::string path(relativePath);
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  if (path.empty() || path.front() == '/') return std::nullopt;
  if (path.size() >= 2 && path[1] == ':') return std::nullopt;  // a drive letter
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t end = std::min(path.find('/', start), path.size());
    if (path.compare(start, end - start, "..") == 0) return std::nullopt;
    start = end + 1;
  }
  const std::string folder = ProductThemesDir();
  if (folder.empty()) return std::nullopt;
  return folder + path;
}
