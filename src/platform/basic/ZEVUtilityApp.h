#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

// Opening addresses in the user's browser, and the theme folder.
class ZEVUtilityApp {
 public:
  // Starts the opener for an absolute http or https address. The opener is the system's (xdg-open on
  // Linux, the shell's ShellExecuteW on Windows: basic/DesktopOpener.h), started without a command
  // interpreter with the address as its one argument. Any other address (another scheme, no host, a
  // user-info part before the host, spaces or control characters) is refused. True when the opener
  // started.
  static bool OpenUrl(const char* utf8Url);
  static bool IsOpenableUrl(std::string_view url);

  // Replaces the desktop opener (tests record the addresses instead); an empty function restores it.
  using UrlOpener = std::function<bool(const std::string& url)>;
  static void SetUrlOpener(UrlOpener opener);

  // The theme folder as a new wide path ending with "/"; release with ZEVUtilityString::Free. Empty
  // (not null) before the host sets it.
  static char16_t* GetProductThemesDir();
  static void SetProductThemesDir(const std::string& utf8Folder);
  static std::string ProductThemesDir();  // UTF-8, ending with "/" (or empty)

  // The file of a theme path ("connect\phone.png") under the theme folder, backslashes turned into
  // "/". Nothing for a path that would leave the folder (a ".." part, an absolute path, a drive) or an
  // empty one.
  static std::optional<std::string> ThemeFilePath(std::string_view relativePath);
};
