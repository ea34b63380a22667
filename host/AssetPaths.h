#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tarvel::host {

// Where the host finds the module and its default assets, whatever the current folder: an install
// (<prefix>/bin/tarvel-host beside <prefix>/lib/tarvel/libtarvel.so, or tarvel.dll beside tarvel-host.exe,
// and <prefix>/share/tarvel/) or the
// build tree (paths compiled in relative to the executable's folder).
struct AssetPaths {
  std::filesystem::path module;     // libtarvel.so, tarvel.dll
  std::filesystem::path theme;      // theme folder
  std::filesystem::path settings;   // url.json, UsbDebug.json
  std::filesystem::path locale;     // <lang>/LC_MESSAGES/Tarvel.mo
  std::filesystem::path scenarios;  // usb.json and the other bundled scenarios
};

// The paths for the executable in `exeDir`: the install layout when it is there, else the build tree.
AssetPaths FindAssets(const std::filesystem::path& exeDir);
// The languages of a catalogue folder: each subfolder with an LC_MESSAGES/Tarvel.mo, sorted.
std::vector<std::string> LanguagesIn(const std::filesystem::path& localeDir);
// The theme drawn for a DPI scale: "<theme>@1.5" beside the theme folder when it is there (the build
// draws one for each scale it knows), else the theme itself, whose pictures then keep their 1x size
// (a warning says so).
std::filesystem::path ThemeForScale(const std::filesystem::path& theme, float scale);
// The folder of the running executable (host/posix/, host/win32/).
std::filesystem::path ExecutableDir();

}  // namespace tarvel::host
