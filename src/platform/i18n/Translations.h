#pragma once

#include <string>

// The translation library. Catalogues are compiled gettext files at
// <catalogue folder>/<language>/LC_MESSAGES/<domain>.mo; the host picks the folder and the language
// (the process locale plays no part). Thread-safe.
class Translations {
 public:
  static void SetCatalogueFolder(const std::string& utf8Folder);
  static void SetLanguage(const std::string& language);
  static std::string Language();
  // Why the current catalogue of `domain` cannot be used ("<file>: <reason>"), or empty when it can;
  // reads it if it was not read yet. Texts of a domain without a usable catalogue stay in English.
  static std::string CatalogueProblem(const char* domain = "Tarvel");
};

// The translation of an English source text or a text key in `domain`, or the text itself (as wide
// text) when the catalogue lacks it or is missing. Library-owned: valid for the life of the process.
// Null only for a null text.
const char16_t* wxGetTranslation(const char* text, const char* domain = "Tarvel");
