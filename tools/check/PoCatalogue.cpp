/*
 * Parses PO text line by line into entries and finds the markers a translation shares with its
 * source. LoadPoCatalogue keeps one current entry: Unquote decodes each quoted piece into it, and
 * finishing it appends it to the entries and records its position in the index that Find reads, so
 * the two must change together. CompareMarkers works apart from loading: it runs MarkersOf on both
 * texts and words the differences as messages.
 */
#include "check/PoCatalogue.h"

#include <fstream>
#include <regex>

namespace assetcheck {
namespace {

bool Unquote(const std::string& s, std::string& out) {
  size_t first = s.find('"');
  size_t last = s.rfind('"');
  if (first == std::string::npos || last == first) return false;
  out.clear();
  for (size_t i = first + 1; i < last; ++i) {
    char c = s[i];
    if (c != '\\') {
      out += c;
      continue;
    }
    // In "abc\" the last quote is the escaped one: the backslash at index 4 moves i to 5, which
    // equals last, so the string counts as unterminated.
    if (++i >= last) return false;
    switch (s[i]) {
      case 'n': out += '\n'; break;
      case 't': out += '\t'; break;
      case '"': out += '"'; break;
      case '\\': out += '\\'; break;
      default: return false;
    }
  }
  return true;
}

}  // namespace

const PoEntry* PoCatalogue::Find(const std::string& msgid) const {
  auto it = indexById.find(msgid);
  // The pointer leads into the entries vector, so it is valid only until that vector grows.
  return it == indexById.end() ? nullptr : &entries[it->second];
}

bool LoadPoCatalogue(const std::string& path, PoCatalogue& out, std::vector<std::string>& errors) {
  std::ifstream in(path);
  if (!in) {
    errors.push_back(path + ": cannot be read");
    return false;
  }
  out.path = path;
  const size_t errorsBefore = errors.size();
  enum class Field { None, Id, Str } field = Field::None;
  PoEntry current;
  bool pendingFuzzy = false;
  bool haveEntry = false;
  auto finish = [&] {
    if (!haveEntry) return;
    if (!current.msgid.empty()) {
      // The first entry of a msgid wins; a repeated one is reported and dropped.
      if (out.indexById.count(current.msgid) != 0) {
        errors.push_back(path + ":" + std::to_string(current.line) + ": duplicate msgid \"" + current.msgid +
                         "\"");
      } else {
        out.indexById[current.msgid] = out.entries.size();
        out.entries.push_back(current);
      }
    }
    current = PoEntry{};
    haveEntry = false;
    field = Field::None;
  };
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (line.empty()) {
      finish();
      continue;
    }
    std::string text;
    if (line.rfind("#,", 0) == 0) {
      pendingFuzzy = line.find("fuzzy") != std::string::npos;
    } else if (line[0] == '#') {
      continue;
    } else if (line.rfind("msgid ", 0) == 0) {
      // Entries may follow each other without a blank line, so a new msgid also closes the one
      // before.
      finish();
      haveEntry = true;
      current.line = number;
      current.fuzzy = pendingFuzzy;
      pendingFuzzy = false;
      field = Field::Id;
      if (!Unquote(line.substr(6), current.msgid))
        errors.push_back(path + ":" + std::to_string(number) + ": bad string");
    } else if (line.rfind("msgstr ", 0) == 0 && field == Field::Id) {
      field = Field::Str;
      if (!Unquote(line.substr(7), current.msgstr))
        errors.push_back(path + ":" + std::to_string(number) + ": bad string");
    } else if (line[0] == '"' && field != Field::None) {
      if (!Unquote(line, text)) errors.push_back(path + ":" + std::to_string(number) + ": bad string");
      (field == Field::Id ? current.msgid : current.msgstr) += text;
    } else {
      // Lines with msgctxt, msgid_plural or msgstr[0] end up here, as does a msgstr that follows
      // no msgid.
      errors.push_back(path + ":" + std::to_string(number) + ": unexpected line: " + line);
    }
  }
  finish();
  // The caller's list may already hold messages from other files, so success means that none was
  // added here.
  return errors.size() == errorsBefore;
}

TextMarkers MarkersOf(const std::string& text) {
  TextMarkers m;
  static const std::regex placeholder(R"(\[\d+\])");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), placeholder); it != std::sregex_iterator();
       ++it) {
    ++m.placeholders[it->str()];
  }
  // A space counts as a flag, so "50% off" yields the directive "% o".
  static const std::regex directive(R"(%[-+ #0]*[0-9]*(\.[0-9]+)?(hh|h|ll|l|L|z|j|t)?[a-zA-Z%])");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), directive); it != std::sregex_iterator();
       ++it) {
    m.printfDirectives.push_back(it->str());
  }
  // Counts alone miss wrong order: "$a|" has one of each, yet is unbalanced.
  bool open = false;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '|') {
      ++m.linkOpen;
      if (open) m.linksBalanced = false;
      open = true;
    } else if (text[i] == '$') {
      ++m.linkClose;
      if (!open) m.linksBalanced = false;
      open = false;
    }
  }
  if (open) m.linksBalanced = false;
  return m;
}

std::vector<std::string> CompareMarkers(const std::string& msgid, const std::string& msgstr) {
  std::vector<std::string> problems;
  const TextMarkers source = MarkersOf(msgid);
  const TextMarkers translation = MarkersOf(msgstr);
  for (const auto& [name, count] : source.placeholders) {
    // Only presence matters here; a placeholder used twice in the source may appear once in the
    // translation.
    if (translation.placeholders.count(name) == 0) problems.push_back("placeholder " + name + " is missing");
  }
  for (const auto& [name, count] : translation.placeholders) {
    if (source.placeholders.count(name) == 0)
      problems.push_back("placeholder " + name + " is not in the source");
  }
  // The lists are compared in order, so "%s %d" against "%d %s" is a difference.
  if (source.printfDirectives != translation.printfDirectives)
    problems.push_back("the printf directives (%s) differ");
  if (source.linkOpen != translation.linkOpen || source.linkClose != translation.linkClose) {
    problems.push_back("the link markup | ... $ differs");
  } else if (!translation.linksBalanced) {
    problems.push_back("a link is not closed by $");
  }
  return problems;
}

}  // namespace assetcheck
