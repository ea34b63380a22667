#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "win/WindowHandle.h"

namespace tarvel::host {

// One JSON object of the transcript, built member by member.
class TranscriptLine {
 public:
  TranscriptLine();
  TranscriptLine& Add(const char* key, std::string_view utf8);
  TranscriptLine& Add(const char* key, std::u16string_view text);
  TranscriptLine& Add(const char* key, const char* utf8OrNull);  // null is written as null
  TranscriptLine& Add(const char* key, std::int64_t value);
  TranscriptLine& Add(const char* key, int value) { return Add(key, static_cast<std::int64_t>(value)); }
  TranscriptLine& Add(const char* key, double value);
  TranscriptLine& Add(const char* key, bool value);
  TranscriptLine& AddWindow(const char* key, win::WindowHandle window);  // its number; null as null
  TranscriptLine& AddNull(const char* key);
  TranscriptLine& AddRect(const char* key, int left, int top, int right, int bottom);
  // Nested values: an object or a list, closed by End.
  TranscriptLine& BeginObject(const char* key = nullptr);
  TranscriptLine& BeginList(const char* key);
  TranscriptLine& End();

  std::string Finish();

  rapidjson::Writer<rapidjson::StringBuffer>& Writer() { return writer_; }

 private:
  void Key(const char* key);
  rapidjson::StringBuffer buffer_;
  rapidjson::Writer<rapidjson::StringBuffer> writer_;
  std::vector<bool> openIsList_;
};

// The JSON-lines file of every record exchanged with the module. Each line is flushed when written, so
// the file is complete up to the last record even when the program is ended from outside.
class Transcript {
 public:
  bool Open(const std::string& path);
  void Write(TranscriptLine& line);
  // Why the file is not whole: the first write that failed ("cannot write <file>: No space left on
  // device"), after which nothing more is written; empty while every write succeeded.
  const std::string& WriteError() const { return writeError_; }
  // Closes the file; false when a write or the close failed (WriteError says why).
  bool Close();
  std::int64_t Count() const { return count_; }
  // Told of every line written (the scenario's "expect" steps look at them).
  void SetLineListener(std::function<void(std::string_view)> listener) {
    lineListener_ = std::move(listener);
  }

 private:
  struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  std::unique_ptr<std::FILE, FileCloser> file_;
  std::string path_;
  std::string writeError_;
  std::int64_t count_ = 0;
  std::function<void(std::string_view)> lineListener_;
};

}  // namespace tarvel::host
