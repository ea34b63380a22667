#include "support/TestAssets.h"

#include <cstdio>
#include <filesystem>
#include <string>

#include "basic/ZEVUserDefaults.h"
#include "basic/ZEVUtilityApp.h"
#include "i18n/Translations.h"
#include "support/TestPaths.h"

namespace tarvel::test {
namespace {

// The folder of the theme drawn for `scale`, named as the build names it ("theme@1.5").
std::filesystem::path BuiltTheme(float scale = 1.0f) {
  if (scale == 1.0f) return BuildDir() / "assets/theme";
  char name[32];
  std::snprintf(name, sizeof name, "theme@%g", static_cast<double>(scale));
  return BuildDir() / "assets" / name;
}

}  // namespace

void UseRepositorySettings(const char* language) {
  ZEVUserDefaults::SetSettingsFolder((SourceDir() / "assets/settings").string());
  Translations::SetCatalogueFolder((BuildDir() / "assets/locale").string());
  Translations::SetLanguage(language);
}

bool UseBuiltTheme() { return UseBuiltThemeAt(1.0f); }

bool UseBuiltThemeAt(float scale) {
  // The stamp is written last: a theme folder without it is not finished.
  if (!std::filesystem::exists(BuiltTheme(scale) / "theme.stamp")) return false;
  ZEVUtilityApp::SetProductThemesDir(BuiltTheme(scale).string());
  return true;
}

std::unique_ptr<gfx::Bitmap> LoadBuiltThemeImage(std::string_view themePath, float scale) {
  std::string relative(themePath);
  for (char& c : relative) c = c == '\\' ? '/' : c;
  return gfx::Bitmap::FromFile((BuiltTheme(scale) / relative).string());
}

}  // namespace tarvel::test
