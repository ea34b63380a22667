#include "check/SourceScan.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace assetcheck {
namespace {

// Appends the UTF-8 form of a code point given by a \u or \U escape.
void AppendUtf8(std::string& out, unsigned long cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

bool IsIdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

// True when the code just before position `at` reads `Translate(` or `wxGetTranslation(`.
bool FollowsTranslateCall(const std::string& text, size_t at) {
  size_t i = at;
  while (i > 0 && std::isspace(static_cast<unsigned char>(text[i - 1])) != 0) --i;
  if (i == 0 || text[i - 1] != '(') return false;
  --i;
  while (i > 0 && std::isspace(static_cast<unsigned char>(text[i - 1])) != 0) --i;
  size_t end = i;
  while (i > 0 && IsIdentChar(text[i - 1])) --i;
  const std::string name = text.substr(i, end - i);
  return name == "Translate" || name == "wxGetTranslation";
}

}  // namespace

std::vector<SourceLiteral> ScanLiterals(const std::string& file, const std::string& text) {
  std::vector<SourceLiteral> found;
  int line = 1;
  size_t i = 0;
  const size_t n = text.size();
  while (i < n) {
    const char c = text[i];
    if (c == '\n') {
      ++line;
      ++i;
    } else if (c == '/' && i + 1 < n && text[i + 1] == '/') {
      while (i < n && text[i] != '\n') ++i;
    } else if (c == '/' && i + 1 < n && text[i + 1] == '*') {
      i += 2;
      while (i + 1 < n && !(text[i] == '*' && text[i + 1] == '/')) line += text[i++] == '\n' ? 1 : 0;
      i += 2;
    } else if (c == '\'') {
      // Character literal ('"' must not open a string); a digit separator (1'000) is skipped alike.
      ++i;
      while (i < n && text[i] != '\'' && text[i] != '\n') i += text[i] == '\\' ? 2 : 1;
      ++i;
    } else if (c == '"') {
      // The literal's prefix (u8, u, U, L, R and their combinations) ends right before the quote.
      size_t start = i;
      while (start > 0 && IsIdentChar(text[start - 1])) --start;
      const std::string prefix = text.substr(start, i - start);
      const bool raw = !prefix.empty() && prefix.back() == 'R';
      SourceLiteral literal{file, line, {}, FollowsTranslateCall(text, start)};
      if (raw) {
        size_t open = text.find('(', i);
        if (open == std::string::npos) break;
        const std::string close = ")" + text.substr(i + 1, open - i - 1) + "\"";
        size_t end = text.find(close, open);
        if (end == std::string::npos) break;
        literal.value = text.substr(open + 1, end - open - 1);
        line += static_cast<int>(std::count(literal.value.begin(), literal.value.end(), '\n'));
        i = end + close.size();
      } else {
        ++i;
        while (i < n && text[i] != '"' && text[i] != '\n') {
          if (text[i] != '\\' || i + 1 >= n) {
            literal.value += text[i++];
            continue;
          }
          const char e = text[i + 1];
          i += 2;
          switch (e) {
            case 'n': literal.value += '\n'; break;
            case 't': literal.value += '\t'; break;
            case '0': literal.value += '\0'; break;
            case 'u':
            case 'U': {
              const size_t digits = e == 'u' ? 4 : 8;
              AppendUtf8(literal.value, std::stoul(text.substr(i, digits), nullptr, 16));
              i += digits;
              break;
            }
            default: literal.value += e; break;  // \\ \" \' \?
          }
        }
        ++i;
      }
      found.push_back(std::move(literal));
    } else {
      ++i;
    }
  }
  return found;
}

std::vector<std::string> SourceFilesUnder(const std::string& folder) {
  std::vector<std::string> files;
  std::error_code ec;
  for (std::filesystem::recursive_directory_iterator it(folder, ec), end; !ec && it != end;
       it.increment(ec)) {
    const auto ext = it->path().extension();
    if (it->is_regular_file() && (ext == ".cpp" || ext == ".h")) files.push_back(it->path().string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace assetcheck
