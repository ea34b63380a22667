/*
 * Locates the host's module and asset folders by probing the disk: each path has an ordered list
 * of candidates, the build tree last, and the first one present wins. A probe that fails counts as
 * absent, and a path found nowhere is still returned, so callers learn of it only on opening it.
 * The language list and the choice of a theme work on folders passed in, apart from that search.
 */
#include "AssetPaths.h"

#include <algorithm>
#include <cstdio>
#include <system_error>

#include "ModuleLoader.h"

namespace tarvel::host {

namespace fs = std::filesystem;

namespace {

bool Exists(const fs::path& path) {
  std::error_code ec;
  return fs::exists(path, ec);
}

// The first candidate that exists, else the first (so messages name where the file was expected).
fs::path FirstExisting(std::initializer_list<fs::path> candidates) {
  for (const fs::path& candidate : candidates) {
    if (Exists(candidate)) return candidate.lexically_normal();
  }
  // The list must not be empty, since its first element is read here unconditionally.
  return candidates.begin()->lexically_normal();
}

}  // namespace

std::vector<std::string> LanguagesIn(const fs::path& localeDir) {
  std::vector<std::string> languages;
  std::error_code ec;
  // A missing or unreadable folder sets ec and gives an empty list instead of an exception.
  for (fs::directory_iterator it(localeDir, ec), end; !ec && it != end; it.increment(ec)) {
    if (Exists(it->path() / "LC_MESSAGES" / "Tarvel.mo")) languages.push_back(it->path().filename().string());
  }
  std::sort(languages.begin(), languages.end());
  return languages;
}

AssetPaths FindAssets(const fs::path& exeDir) {
  const fs::path share = exeDir / ".." / "share" / "tarvel";
  AssetPaths paths;
  const char* module = ModuleFileName();
  paths.module = FirstExisting(
      {exeDir / module, exeDir / ".." / "lib" / "tarvel" / module, exeDir / TARVEL_HOST_BUILD_MODULE});
  paths.theme = FirstExisting({share / "theme", exeDir / TARVEL_HOST_BUILD_THEME});
  paths.settings = FirstExisting({share / "settings", exeDir / TARVEL_HOST_BUILD_SETTINGS});
  paths.locale = FirstExisting({share / "locale", exeDir / TARVEL_HOST_BUILD_LOCALE});
  paths.scenarios = FirstExisting({share / "scenarios", exeDir / TARVEL_HOST_BUILD_SCENARIOS});
  return paths;
}

}  // namespace tarvel::host

namespace tarvel::host {

std::filesystem::path ThemeForScale(const std::filesystem::path& theme, float scale) {
  if (scale == 1.0f) return theme;
  char name[32];
  std::snprintf(name, sizeof name, "%g", static_cast<double>(scale));
  std::filesystem::path folder = theme;
  folder += std::string("@") + name;
  std::error_code ec;
  if (std::filesystem::is_directory(folder, ec)) return folder;
  std::fprintf(stderr,
               "tarvel-host: warning: no theme drawn for scale %s (%s); its pictures keep their 1x size\n",
               name, folder.string().c_str());
  return theme;
}

}  // namespace tarvel::host
