#include "support/TestAssets.h"

#include <filesystem>
#include <string>

#include "basic/ZEVUserDefaults.h"
#include "basic/ZEVUtilityApp.h"
#include "i18n/Translations.h"
#include "support/TestPaths.h"

namespace tarvel::test {
namespace {

std::filesystem::path BuiltTheme() { return BuildDir() / "assets/theme"; }

}  // namespace

void UseRepositorySettings(const char* language) {
  ZEVUserDefaults::SetSettingsFolder((SourceDir() / "assets/settings").string());
  Translations::SetCatalogueFolder((BuildDir() / "assets/locale").string());
  Translations::SetLanguage(language);
}

bool UseBuiltTheme() {
  // The stamp is written last: a theme folder without it is not finished.
  if (!std::filesystem::exists(BuiltTheme() / "theme.stamp")) return false;
  ZEVUtilityApp::SetProductThemesDir(BuiltTheme().string());
  return true;
}

std::unique_ptr<gfx::Bitmap> LoadBuiltThemeImage(std::string_view themePath) {
  std::string relative(themePath);
  for (char& c : relative) c = c == '\\' ? '/' : c;
  return gfx::Bitmap::FromFile((BuiltTheme() / relative).string());
}

}  // namespace tarvel::test
