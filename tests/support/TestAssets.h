#pragma once

// The repository's settings, the build's compiled catalogues and the theme the build drew, as tests and
// benchmarks point the platform at them.

#include <memory>
#include <string_view>

#include "gfx/Bitmap.h"

namespace tarvel::test {

// The settings stores of assets/settings and the catalogues of the build tree, in `language`.
void UseRepositorySettings(const char* language = "en");

// Points the theme folder at the theme the build drew (for a DPI scale other than 1, the one drawn for
// it, "theme@1.5"); false, and nothing changed, when there is none.
bool UseBuiltTheme();
bool UseBuiltThemeAt(float scale);

// An image of the theme the build drew, by its theme path ("connect\\phone.png"); null when the build
// has not drawn it.
std::unique_ptr<gfx::Bitmap> LoadBuiltThemeImage(std::string_view themePath, float scale = 1.0f);

}  // namespace tarvel::test
