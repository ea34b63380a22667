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

namespace {

// Reads the string literal whose opening quote is at `quote` (its prefix, if any, lies before it)
// into `value`; returns the position after it, or npos when it does not end.
size_t ReadLiteral(const std::string& text, size_t quote, bool raw, std::string& value, int& line) {
  const size_t n = text.size();
  if (raw) {
    const size_t open = text.find('(', quote);
    if (open == std::string::npos) return std::string::npos;
    const std::string close = ")" + text.substr(quote + 1, open - quote - 1) + "\"";
    const size_t end = text.find(close, open);
    if (end == std::string::npos) return std::string::npos;
    const std::string body = text.substr(open + 1, end - open - 1);
    line += static_cast<int>(std::count(body.begin(), body.end(), '\n'));
    value += body;
    return end + close.size();
  }
  size_t i = quote + 1;
  while (i < n && text[i] != '"' && text[i] != '\n') {
    if (text[i] != '\\' || i + 1 >= n) {
      value += text[i++];
      continue;
    }
    const char e = text[i + 1];
    i += 2;
    switch (e) {
      case 'n': value += '\n'; break;
      case 't': value += '\t'; break;
      case '0': value += '\0'; break;
      case 'u':
      case 'U': {
        const size_t digits = e == 'u' ? 4 : 8;
        AppendUtf8(value, std::stoul(text.substr(i, digits), nullptr, 16));
        i += digits;
        break;
      }
      default: value += e; break;  // \\ \" \' \?
    }
  }
  return i + 1;
}

// The position of the opening quote of a literal that starts at `at` (after an optional u8, u, U, L
// and R prefix), or npos when no literal starts there; `raw` tells whether it is a raw literal.
size_t LiteralQuoteAt(const std::string& text, size_t at, bool& raw) {
  size_t i = at;
  while (i < text.size() && i - at < 3 &&
         (text[i] == 'u' || text[i] == '8' || text[i] == 'U' || text[i] == 'L'))
    ++i;
  raw = i < text.size() && text[i] == 'R';
  if (raw) ++i;
  return i < text.size() && text[i] == '"' ? i : std::string::npos;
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
      bool raw = !prefix.empty() && prefix.back() == 'R';
      SourceLiteral literal{file, line, {}, FollowsTranslateCall(text, start)};
      i = ReadLiteral(text, i, raw, literal.value, line);
      // Adjacent literals are one string ("a" "b" is "ab"), also across lines.
      while (i != std::string::npos) {
        size_t next = i;
        int lines = 0;
        while (next < n && std::isspace(static_cast<unsigned char>(text[next])) != 0)
          lines += text[next++] == '\n';
        const size_t quote = next < n ? LiteralQuoteAt(text, next, raw) : std::string::npos;
        if (quote == std::string::npos) break;
        line += lines;
        i = ReadLiteral(text, quote, raw, literal.value, line);
      }
      found.push_back(std::move(literal));
      if (i == std::string::npos) break;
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
