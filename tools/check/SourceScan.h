#pragma once

#include <string>
#include <vector>

namespace assetcheck {

// A string literal of a C++ source file, with what the code does with it.
struct SourceLiteral {
  std::string file;
  int line = 0;
  std::string value;        // the literal's text, escapes resolved (UTF-8)
  bool translated = false;  // passed straight to Translate(...) or wxGetTranslation(...)
};

// Every string literal of the file (ordinary, u8/u/U/L and raw literals; comments and
// character literals skipped).
std::vector<SourceLiteral> ScanLiterals(const std::string& file, const std::string& text);

// The .cpp and .h files under a folder, recursively, in a stable order.
std::vector<std::string> SourceFilesUnder(const std::string& folder);

}  // namespace assetcheck
