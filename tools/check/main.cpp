// tarvel-asset-check: checks the default assets against each other and against the code.
//
//   tarvel-asset-check catalogues REFERENCE.po OTHER.po...
//       every catalogue translates exactly the msgids of the reference, none empty or fuzzy, and
//       every translation keeps the placeholders, %s and link markup of its source text or key.
//   tarvel-asset-check runtime --locale DIR --settings DIR REFERENCE.po OTHER.po...
//       through our own translation library every msgid of each <lang>.po comes back as its msgstr from
//       the compiled catalogue of that language; through ZEVUserDefaults the stores "url" and
//       "UsbDebug" load and every colour reads as the value written.
//   tarvel-asset-check sources --po en.po --url url.json --usb-debug UsbDebug.json --theme DIR SRC_DIR...
//       every text the code passes to Translate/wxGetTranslation, every text-key-shaped literal of the
//       module code, and every text of the USB-debugging
//       catalogue, is in the catalogue; every colour, web-address and mail key the code names is in
//       the "url" store; every theme path the code names, and every screenshot of the catalogue,
//       is a file of the theme folder.
#include <rapidjson/document.h>

#include "basic/ZEVUserDefaults.h"
#include "gfx/Utf.h"
#include "i18n/Translations.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "check/PoCatalogue.h"
#include "check/SourceScan.h"

namespace {

using assetcheck::PoCatalogue;

// Collects messages so that a run goes on after a problem and shows what it found at the end. The
// loader functions append to the errors member directly.
struct Report {
  std::vector<std::string> errors;
  void Add(std::string message) { errors.push_back(std::move(message)); }
  // The result becomes the exit code of the process: 1 when there are problems, 0 when there are
  // none. The commands use 2 for wrong arguments.
  int Finish(const std::string& what) const {
    for (const auto& e : errors) std::cerr << e << "\n";
    if (!errors.empty()) {
      std::cerr << what << ": " << errors.size() << " problem(s)\n";
      return 1;
    }
    std::cout << what << ": ok\n";
    return 0;
  }
};

bool ReadFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  out = s.str();
  return true;
}

bool LoadJson(const std::string& path, rapidjson::Document& doc, Report& report) {
  std::string text;
  if (!ReadFile(path, text)) {
    report.Add(path + ": cannot be read");
    return false;
  }
  doc.Parse(text.c_str());
  // The callers go on to look up members, which rapidjson permits only on an object, so an array
  // or a plain value as the root is refused like a syntax error.
  if (doc.HasParseError() || !doc.IsObject()) {
    report.Add(path + ": not a JSON object");
    return false;
  }
  return true;
}

// Theme paths are written with backslashes in the code and the JSON. Turning them into slashes
// lets the check also run where a backslash is an ordinary file name character:
// "connect\debug\a.png" becomes "connect/debug/a.png" under the theme folder.
std::string ThemeFile(const std::string& themeDir, std::string relative) {
  for (char& c : relative) c = c == '\\' ? '/' : c;
  return themeDir + "/" + relative;
}

// The first path is the reference, so the list must not be empty; main sees to that. Loading
// errors go straight into the report, and the entries that could be read are still compared.
int CheckCatalogues(const std::vector<std::string>& paths) {
  Report report;
  std::vector<PoCatalogue> catalogues(paths.size());
  for (size_t i = 0; i < paths.size(); ++i)
    assetcheck::LoadPoCatalogue(paths[i], catalogues[i], report.errors);
  const PoCatalogue& reference = catalogues.front();
  // The reference goes through the loop too. Its comparison with itself finds nothing, but its own
  // empty, fuzzy or marker-breaking translations are reported here.
  for (const PoCatalogue& catalogue : catalogues) {
    for (const auto& entry : catalogue.entries) {
      const std::string where =
          catalogue.path + ":" + std::to_string(entry.line) + ": \"" + entry.msgid + "\": ";
      if (entry.msgstr.empty()) report.Add(where + "no translation");
      if (entry.fuzzy) report.Add(where + "marked fuzzy");
      if (reference.Find(entry.msgid) == nullptr) report.Add(where + "not in " + reference.path);
      for (const auto& problem : assetcheck::CompareMarkers(entry.msgid, entry.msgstr))
        report.Add(where + problem);
    }
    // The loop above finds the msgids a catalogue has too many; this one finds those it lacks.
    for (const auto& entry : reference.entries) {
      if (catalogue.Find(entry.msgid) == nullptr)
        report.Add(catalogue.path + ": \"" + entry.msgid + "\" is missing");
    }
  }
  return report.Finish("catalogues");
}

bool IsSettingKey(const std::string& s) {
  // The whole literal must match, with at least one name after the prefix: "color:a:b" is a key,
  // while "color:" alone, as used for prefix tests, is not. The regex is static because the
  // function runs for each scanned literal, and building one is slow.
  static const std::regex key(R"((color|url|email):[A-Za-z0-9_-]+(:[A-Za-z0-9_-]+)*)");
  return std::regex_match(s, key);
}

// Text keys are lower case words joined by "-" or "_", with optional "[n]" placeholders
// ("grant-permissions", "[1]permission_retry[2]"). Window class names of the system look alike.
bool IsTextKeyShaped(const std::string& s) {
  // At least one joined part is required. "[1]permission_retry[2]" matches as "[1]", "permission",
  // "_retry" and "[2]", while a single word such as "cancel" does not, since it can't be told from
  // other lower case literals.
  static const std::regex key(R"((\[\d+\])?[a-z][a-z0-9]*([-_]([a-z0-9]+|\[\d+\]))+(\[\d+\])?)");
  return s != "tooltips_class32" && std::regex_match(s, key);
}

bool IsThemePath(const std::string& s) {
  // At least one folder is required, so a bare "a.png" is not taken for a theme path. The literals
  // come with their escapes resolved, so one backslash in the pattern stands for the "\\" of an
  // ordinary literal in the source.
  static const std::regex path(R"(([A-Za-z0-9_-]+\\)+[A-Za-z0-9_.-]+\.(png|gif))");
  return std::regex_match(s, path);
}

// The USB-debugging catalogue: its shown texts are translated, its screenshots are theme files,
// and its references (solution entries, vendor keys) lead somewhere.
void CheckUsbDebug(const rapidjson::Document& doc, const std::string& path, const PoCatalogue& po,
                   const std::string& themeDir, Report& report) {
  auto needText = [&](const std::string& text, const std::string& what) {
    if (po.Find(text) == nullptr) report.Add(path + ": " + what + " \"" + text + "\" is not in " + po.path);
  };
  // The pointer returned leads into the parsed document and is valid as long as that is unchanged.
  // A missing member and one of another type give the same message.
  auto object = [&](const rapidjson::Value& parent, const char* name) -> const rapidjson::Value* {
    auto it = parent.FindMember(name);
    if (it == parent.MemberEnd() || !it->value.IsObject()) {
      report.Add(path + ": \"" + name + "\" is not an object");
      return nullptr;
    }
    return &it->value;
  };
  // The four parts are fetched before the first test for null, so one run names each part that is
  // missing. The checks below refer from one part to another and need them all.
  const auto* brands = object(doc, "brand");
  const auto* entries = object(doc, "debug");
  const auto* images = object(doc, "image");
  const auto* vids = object(doc, "vid");
  if (brands == nullptr || entries == nullptr || images == nullptr || vids == nullptr) return;
  if (!brands->HasMember("More")) report.Add(path + ": no \"More\" solution for unknown vendors");
  for (const auto& brand : brands->GetObject()) {
    const std::string name = brand.name.GetString();
    // The brand's key is itself the text shown, so it must be a msgid of the catalogue.
    needText(name, "brand");
    if (!brand.value.IsObject() || !brand.value.HasMember("logo") || !brand.value["logo"].IsString()) {
      report.Add(path + ": brand \"" + name + "\" has no \"logo\" string");
      continue;
    }
    auto debug = brand.value.FindMember("debug");
    if (debug == brand.value.MemberEnd() || !debug->value.IsObject() || debug->value.MemberCount() == 0) {
      report.Add(path + ": brand \"" + name + "\" has no guide entries");
      continue;
    }
    for (const auto& entry : debug->value.GetObject()) {
      // The keys under a brand's "debug" are names of entries in the top-level "debug" object. An
      // unknown name and a value that is not a string share one message.
      if (!entries->HasMember(entry.name.GetString()) || !entry.value.IsString()) {
        report.Add(path + ": brand \"" + name + "\" names the unknown guide entry \"" +
                   entry.name.GetString() + "\"");
      }
    }
  }
  for (const auto& entry : entries->GetObject()) {
    const std::string key = entry.name.GetString();
    // The order of the tests matters: each member is known to exist and to have its type before it
    // is read further, as rapidjson asserts on a wrong access.
    if (!entry.value.IsObject() || !entry.value.HasMember("name") || !entry.value["name"].IsString() ||
        !entry.value.HasMember("sample") || !entry.value["sample"].IsArray() ||
        entry.value["sample"].Empty()) {
      report.Add(path + ": guide entry \"" + key + "\" needs a \"name\" and a non-empty \"sample\" array");
      continue;
    }
    // An empty name is allowed. It can't be looked up, because the loader leaves the empty msgid
    // out of the catalogue.
    if (entry.value["name"].GetStringLength() > 0)
      needText(entry.value["name"].GetString(), "guide entry name");
    for (const auto& sample : entry.value["sample"].GetArray()) {
      // A sample that is not a string becomes an empty name. The path then ends at the folder
      // itself, which is no regular file, so the sample is reported below.
      const std::string file = sample.IsString() ? sample.GetString() : "";
      if (!std::filesystem::is_regular_file(ThemeFile(themeDir, "connect\\debug\\" + file))) {
        report.Add(path + ": screenshot \"" + file + "\" of \"" + key + "\" is not in the theme folder");
      }
      // Captions are keyed by the same file name as the screenshot, without the folder.
      if (!images->HasMember(file.c_str()))
        report.Add(path + ": screenshot \"" + file + "\" has no captions");
    }
  }
  for (const auto& image : images->GetObject()) {
    if (!image.value.IsArray()) {
      report.Add(path + ": captions of \"" + std::string(image.name.GetString()) + "\" are not an array");
      continue;
    }
    for (const auto& caption : image.value.GetArray()) {
      // The integer tests come before GetInt, which requires an int. The range must not be empty:
      // start 3 with end 3 is reported, start 3 with end 4 passes.
      if (!caption.IsObject() || !caption.HasMember("title") || !caption["title"].IsString() ||
          !caption.HasMember("start") || !caption["start"].IsInt() || !caption.HasMember("end") ||
          !caption["end"].IsInt() || caption["end"].GetInt() <= caption["start"].GetInt()) {
        report.Add(path + ": a caption of \"" + std::string(image.name.GetString()) +
                   "\" needs a \"title\" and integers \"start\" < \"end\"");
        continue;
      }
      needText(caption["title"].GetString(), "caption");
    }
  }
  // Maps a vendor key to the name of a brand, which must be a key of "brand".
  for (const auto& vid : vids->GetObject()) {
    if (!vid.value.IsString() || !brands->HasMember(vid.value.GetString())) {
      report.Add(path + ": vendor key \"" + std::string(vid.name.GetString()) + "\" names no brand");
    }
  }
}

int CheckSources(const std::vector<std::string>& args) {
  Report report;
  std::string poPath, urlPath, usbPath, themeDir;
  std::vector<std::string> sourceDirs;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument and moves the loop's index past it, so it is not read again as a
    // source folder. An option at the very end leaves its variable empty, which the test after the
    // loop turns into a usage error.
    auto value = [&](std::string& out) {
      if (i + 1 < args.size()) out = args[++i];
    };
    if (a == "--po")
      value(poPath);
    else if (a == "--url")
      value(urlPath);
    else if (a == "--usb-debug")
      value(usbPath);
    else if (a == "--theme")
      value(themeDir);
    else
      sourceDirs.push_back(a);
  }
  if (poPath.empty() || urlPath.empty() || usbPath.empty() || themeDir.empty() || sourceDirs.empty()) {
    std::cerr << "sources needs --po, --url, --usb-debug, --theme and at least one source folder\n";
    return 2;
  }
  PoCatalogue po;
  assetcheck::LoadPoCatalogue(poPath, po, report.errors);
  rapidjson::Document url, usb;
  if (LoadJson(urlPath, url, report)) {
    static const std::regex colour("#[0-9A-Fa-f]{6}");
    for (const auto& m : url.GetObject()) {
      const std::string key = m.name.GetString();
      // Other keys of the store are not colours and may hold what they like here.
      if (key.rfind("color:", 0) == 0 &&
          (!m.value.IsString() || !std::regex_match(m.value.GetString(), colour))) {
        report.Add(urlPath + ": \"" + key + "\" is not a \"#RRGGBB\" colour");
      }
    }
  }
  // The catalogue must be loaded by now, since the texts of the USB-debugging file are looked up
  // in it.
  if (LoadJson(usbPath, usb, report)) CheckUsbDebug(usb, usbPath, po, themeDir, report);

  size_t literals = 0;
  for (const auto& dir : sourceDirs) {
    for (const auto& file : assetcheck::SourceFilesUnder(dir)) {
      // The platform's and the host's own code have identifiers of other shapes (scenario step names,
      // options); text keys live in the module.
      // Only the path from the scanned folder on counts: the checkout itself may lie under such a name.
      const std::string base = std::filesystem::path(dir).lexically_normal().parent_path().string();
      // For the folder "/work/platform/src" the base is "/work/platform", and
      // "/work/platform/src/a.cpp" is judged as "/src/a.cpp", which is module code. The slash
      // stays in front, so the searches below also find a scanned folder that is itself named
      // "platform". A path that does not begin with the base is judged whole.
      const std::string inside = file.compare(0, base.size(), base) == 0 ? file.substr(base.size()) : file;
      const bool moduleCode =
          inside.find("/platform/") == std::string::npos && inside.find("/host/") == std::string::npos;
      std::string text;
      if (!ReadFile(file, text)) continue;
      for (const auto& lit : assetcheck::ScanLiterals(file, text)) {
        ++literals;
        const std::string where = lit.file + ":" + std::to_string(lit.line) + ": \"" + lit.value + "\" ";
        // A text passed to a translation call is checked in any folder, platform and host
        // included.
        if (lit.translated && po.Find(lit.value) == nullptr)
          report.Add(where + "is translated but not in " + poPath);
        // Translated literals are left out because the check above has dealt with them, so one
        // literal does not give two messages about the catalogue.
        if (!lit.translated && moduleCode && IsTextKeyShaped(lit.value) && po.Find(lit.value) == nullptr) {
          report.Add(where + "looks like a text key but is not in " + poPath);
        }
        // If the store could not be loaded, url is no object and HasMember must not be called.
        // That failure is in the report already.
        if (IsSettingKey(lit.value) && url.IsObject() && !url.HasMember(lit.value.c_str())) {
          report.Add(where + "is not a key of " + urlPath);
        }
        if (IsThemePath(lit.value) && !std::filesystem::is_regular_file(ThemeFile(themeDir, lit.value))) {
          report.Add(where + "is not a file of the theme folder " + themeDir);
        }
      }
    }
  }
  // The count shows when the folders held nothing to scan, which would otherwise look like a
  // normal "ok".
  std::cout << "scanned " << literals << " string literals\n";
  return report.Finish("sources");
}

}  // namespace

// Checks the compiled catalogues and the settings through the libraries that the program itself
// uses, with the PO files and the raw JSON as the expected values. The folders are set before the
// first lookup, and the language is a global setting that changes with each catalogue.
int CheckRuntime(const std::vector<std::string>& args) {
  Report report;
  std::string localeDir, settingsDir;
  std::vector<std::string> catalogues;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--locale" && i + 1 < args.size())
      localeDir = args[++i];
    else if (args[i] == "--settings" && i + 1 < args.size())
      settingsDir = args[++i];
    else
      catalogues.push_back(args[i]);
  }
  if (localeDir.empty() || settingsDir.empty() || catalogues.empty()) {
    std::cerr << "runtime needs --locale, --settings and at least one catalogue\n";
    return 2;
  }
  Translations::SetCatalogueFolder(localeDir);
  for (const auto& path : catalogues) {
    PoCatalogue po;
    assetcheck::LoadPoCatalogue(path, po, report.errors);
    // The file name gives the language: "po/de.po" is checked as "de".
    const std::string language = std::filesystem::path(path).stem().string();
    Translations::SetLanguage(language);
    for (const auto& entry : po.entries) {
      const char16_t* shown = wxGetTranslation(entry.msgid.c_str(), "Tarvel");
      // The lookup returns UTF-16 and the PO entry holds UTF-8, so the text is converted before
      // the comparison. Null is tested first, here and in the message.
      if (shown == nullptr || gfx::ToUtf8(shown) != entry.msgstr) {
        report.Add(path + ":" + std::to_string(entry.line) + ": \"" + entry.msgid + "\" is shown in " +
                   language + " as \"" + (shown ? gfx::ToUtf8(shown) : std::string("(null)")) + "\"");
      }
    }
  }
  ZEVUserDefaults::SetSettingsFolder(settingsDir);
  ZEVUserDefaults* url = ZEVUserDefaults::GetUserDefaults("url");
  ZEVUserDefaults* usb = ZEVUserDefaults::GetUserDefaults("UsbDebug");
  if (url == nullptr || !url->IsLoaded()) report.Add(settingsDir + ": the store \"url\" does not load");
  if (usb == nullptr || !usb->IsLoaded()) report.Add(settingsDir + ": the store \"UsbDebug\" does not load");
  rapidjson::Document doc;
  // The file is parsed a second time, apart from the store, to get the written values that the
  // store's answers are compared with.
  if (url != nullptr && url->IsLoaded() && LoadJson(settingsDir + "/url.json", doc, report)) {
    for (const auto& m : doc.GetObject()) {
      const std::string key = m.name.GetString();
      if (key.rfind("color:", 0) != 0 || !m.value.IsString()) continue;
      const std::uint32_t rgb = std::stoul(std::string(m.value.GetString()).substr(1), nullptr, 16);
      // GetRGB is expected to answer in the byte order of a Windows COLORREF, with red lowest:
      // "#123456" is read as 0x123456 and becomes 0x563412. Green stays in place.
      const std::uint32_t bgr = (rgb & 0xFF) << 16 | (rgb & 0xFF00) | (rgb >> 16);
      // Two fallbacks that differ tell an absent key from a black one.
      if (url->GetRGB(key.c_str(), 1) != bgr || url->GetRGB(key.c_str(), 2) != bgr) {
        report.Add(settingsDir + "/url.json: \"" + key + "\" does not read as " + m.value.GetString());
      }
    }
    if (url->GetString("email:support") == nullptr)
      report.Add(settingsDir + "/url.json: no \"email:support\"");
  }
  for (const char* key : {"brand", "debug", "image", "vid"}) {
    // A store that is null was reported above and is skipped here.
    if (usb != nullptr && (usb->GetValueObject(key) == nullptr || !usb->GetValueObject(key)->IsObject())) {
      report.Add(settingsDir + "/UsbDebug.json: \"" + key + "\" is not an object of the store");
    }
  }
  return report.Finish("runtime");
}

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  // The size test guarantees a reference catalogue. The other two commands check their own
  // arguments and return 2 if some are missing.
  if (args.size() >= 2 && args[0] == "catalogues") return CheckCatalogues({args.begin() + 1, args.end()});
  if (!args.empty() && args[0] == "sources") return CheckSources({args.begin() + 1, args.end()});
  if (!args.empty() && args[0] == "runtime") return CheckRuntime({args.begin() + 1, args.end()});
  std::cerr << "usage: tarvel-asset-check catalogues REFERENCE.po OTHER.po...\n"
               "       tarvel-asset-check sources --po en.po --url url.json --usb-debug UsbDebug.json "
               "--theme DIR SRC_DIR...\n"
               "       tarvel-asset-check runtime --locale DIR --settings DIR REFERENCE.po OTHER.po...\n";
  return 2;
}
