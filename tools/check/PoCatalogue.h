#pragma once

#include <map>
#include <string>
#include <vector>

namespace assetcheck {

// One translation of a gettext PO catalogue.
struct PoEntry {
  std::string msgid;
  std::string msgstr;
  bool fuzzy = false;
  int line = 0;  // line of the msgid, for messages
};

// The entries of one catalogue, the header (empty msgid) left out.
struct PoCatalogue {
  std::string path;
  std::vector<PoEntry> entries;
  std::map<std::string, size_t> indexById;

  const PoEntry* Find(const std::string& msgid) const;
};

// Reads a PO file: msgid/msgstr with continuation lines and C escapes, "#, fuzzy" flags.
// Plural forms and contexts are not used by our catalogues and are reported as errors.
bool LoadPoCatalogue(const std::string& path, PoCatalogue& out, std::vector<std::string>& errors);

// The markers a translation must keep from its source text or key: numbered placeholders
// "[n]", printf directives ("%s"; a translation must not add any, since a stray "%n" or "%d" in
// a text that is formatted would read arguments that are not there), and link markup "|" ... "$".
struct TextMarkers {
  std::map<std::string, int> placeholders;    // "[1]" -> occurrences
  std::vector<std::string> printfDirectives;  // "%s", "%d", "%%" ... in order
  int linkOpen = 0;
  int linkClose = 0;
  bool linksBalanced = true;  // every "|" is closed by a "$" before the next "|"
};
TextMarkers MarkersOf(const std::string& text);

// Problems of a translation against its msgid (empty when it keeps every marker).
std::vector<std::string> CompareMarkers(const std::string& msgid, const std::string& msgstr);

}  // namespace assetcheck
