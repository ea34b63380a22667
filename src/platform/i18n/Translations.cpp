#include "i18n/Translations.h"

#include <cstdio>
#include <filesystem>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>

#include "gfx/Utf.h"
#include "i18n/MoCatalogue.h"
#include "process/ProcessShared.h"

namespace {

struct State {
  std::mutex mutex;
  std::string folder;
  std::string language = "en";
  // Catalogues of the current folder and language by domain (nothing: missing or unreadable).
  std::map<std::string, std::optional<MoCatalogue>> catalogues;
  // Why a domain's catalogue is not there (empty when it was read).
  std::map<std::string, std::string> problems;
  // Catalogues of earlier settings stay alive: texts handed out from them remain valid.
  std::list<std::map<std::string, std::optional<MoCatalogue>>> retired;
  // Untranslated texts, converted once.
  std::unordered_map<std::string, std::u16string> untranslated;

  void Retire() {
    retired.push_back(std::move(catalogues));
    catalogues.clear();
    problems.clear();
  }

  const MoCatalogue* CatalogueOf(const std::string& domain) {
    auto it = catalogues.find(domain);
    if (it == catalogues.end()) {
      std::optional<MoCatalogue> loaded;
      std::string& problem = problems[domain];
      if (folder.empty() || language.empty()) {
        problem = "no catalogue folder or language is set";
      } else {
        const std::string file = folder + "/" + language + "/LC_MESSAGES/" + domain + ".mo";
        loaded = MoCatalogue::Load(file, &problem);
        // One line for a catalogue that is there but cannot be used: its texts stay in English.
        if (!loaded && std::filesystem::symlink_status(file).type() != std::filesystem::file_type::not_found)
          std::fprintf(stderr, "catalogue %s; its texts stay in English\n", problem.c_str());
      }
      it = catalogues.emplace(domain, std::move(loaded)).first;
    }
    return it->second ? &*it->second : nullptr;
  }
};

State& TheState() { return process::Shared<State>(process::Slot::Translations); }

}  // namespace

void Translations::SetCatalogueFolder(const std::string& utf8Folder) {
  State& state = TheState();
  std::lock_guard lock(state.mutex);
  state.folder = utf8Folder;
  state.Retire();
}

void Translations::SetLanguage(const std::string& language) {
  State& state = TheState();
  std::lock_guard lock(state.mutex);
  // A language names a folder: nothing that could step out of the catalogue folder.
  const bool plain = !language.empty() && language.find_first_of("/\\") == std::string::npos &&
                     language != "." && language != "..";
  state.language = plain ? language : std::string();
  state.Retire();
}

std::string Translations::CatalogueProblem(const char* domain) {
  State& state = TheState();
  std::lock_guard lock(state.mutex);
  state.CatalogueOf(domain);
  return state.problems[domain];
}

std::string Translations::Language() {
  State& state = TheState();
  std::lock_guard lock(state.mutex);
  return state.language;
}

const char16_t* wxGetTranslation(const char* text, const char* domain) {
  if (text == nullptr) return nullptr;
  State& state = TheState();
  std::lock_guard lock(state.mutex);
  if (domain != nullptr) {
    if (const MoCatalogue* catalogue = state.CatalogueOf(domain)) {
      if (const std::u16string* translation = catalogue->Find(text)) return translation->c_str();
    }
  }
  auto [it, inserted] = state.untranslated.try_emplace(text);
  if (inserted) it->second = gfx::ToUtf16(text);
  return it->second.c_str();
}
