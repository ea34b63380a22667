/*
 * Builds one JSON object at a time in memory and appends it to a file as one line. A line opens
 * its root object when constructed, takes members through the Add and Begin calls, and is closed
 * and turned into text by Finish. Write calls Finish itself, so a caller hands over a line that is
 * still open and uses it once. The first failed file write is kept as an error text and ends the
 * output to the file, while the count and the listener go on.
 */
#include "Transcript.h"

#include <cerrno>
#include <cstring>

#include "gfx/Utf.h"

namespace tarvel::host {

TranscriptLine::TranscriptLine() : writer_(buffer_) { writer_.StartObject(); }

// A null key writes no name, as elements of a list have none.
void TranscriptLine::Key(const char* key) {
  if (key != nullptr) writer_.Key(key);
}

TranscriptLine& TranscriptLine::Add(const char* key, std::string_view utf8) {
  Key(key);
  // Device texts come as the host's bytes: a sequence that is not UTF-8 becomes U+FFFD, so that every
  // line stays valid JSON text.
  const std::string valid = gfx::ToUtf8(gfx::ToUtf16(utf8));
  // The length is passed along, so a NUL inside the text is escaped and does not end it.
  writer_.String(valid.data(), static_cast<rapidjson::SizeType>(valid.size()));
  return *this;
}

TranscriptLine& TranscriptLine::Add(const char* key, std::u16string_view text) {
  return Add(key, std::string_view(gfx::ToUtf8(text)));
}

TranscriptLine& TranscriptLine::Add(const char* key, const char* utf8OrNull) {
  if (utf8OrNull == nullptr) return AddNull(key);
  return Add(key, std::string_view(utf8OrNull));
}

TranscriptLine& TranscriptLine::Add(const char* key, std::int64_t value) {
  Key(key);
  writer_.Int64(value);
  return *this;
}

TranscriptLine& TranscriptLine::Add(const char* key, double value) {
  Key(key);
  writer_.Double(value);
  return *this;
}

TranscriptLine& TranscriptLine::Add(const char* key, bool value) {
  Key(key);
  writer_.Bool(value);
  return *this;
}

TranscriptLine& TranscriptLine::AddWindow(const char* key, win::WindowHandle window) {
  if (window == nullptr) return AddNull(key);
  Key(key);
  writer_.Uint64(reinterpret_cast<std::uintptr_t>(window));
  return *this;
}

TranscriptLine& TranscriptLine::AddNull(const char* key) {
  Key(key);
  writer_.Null();
  return *this;
}

TranscriptLine& TranscriptLine::AddRect(const char* key, int left, int top, int right, int bottom) {
  BeginObject(key);
  Add("left", left).Add("top", top).Add("right", right).Add("bottom", bottom);
  return End();
}

TranscriptLine& TranscriptLine::BeginObject(const char* key) {
  Key(key);
  writer_.StartObject();
  openIsList_.push_back(false);
  return *this;
}

TranscriptLine& TranscriptLine::BeginList(const char* key) {
  Key(key);
  writer_.StartArray();
  openIsList_.push_back(true);
  return *this;
}

// Closes the innermost open value; openIsList_ remembers which bracket that needs. With nothing
// nested open it does nothing, so the root object stays open until Finish.
TranscriptLine& TranscriptLine::End() {
  if (openIsList_.empty()) return *this;
  if (openIsList_.back()) {
    writer_.EndArray();
  } else {
    writer_.EndObject();
  }
  openIsList_.pop_back();
  return *this;
}

std::string TranscriptLine::Finish() {
  while (!openIsList_.empty()) End();
  writer_.EndObject();
  return buffer_.GetString();
}

bool Transcript::Open(const std::string& path) {
  path_ = path;
  writeError_.clear();
  // Binary: one "\n" per record on every system, so transcripts compare byte for byte.
  file_.reset(std::fopen(path.c_str(), "wb"));
  return file_ != nullptr;
}

// Releasing the pointer first keeps the deleter from closing the file a second time. An earlier
// write error is kept over one from fclose, and a repeated call just answers the same result.
bool Transcript::Close() {
  std::FILE* file = file_.release();
  if (file != nullptr && std::fclose(file) != 0 && writeError_.empty()) {
    writeError_ = "cannot write " + path_ + ": " + std::strerror(errno);
  }
  return writeError_.empty();
}

void Transcript::Write(TranscriptLine& line) {
  const std::string text = line.Finish();
  ++count_;
  // Told before the file is tried, so the listener also gets the lines that a failed file no
  // longer takes.
  if (lineListener_) lineListener_(text);
  if (!file_ || !writeError_.empty()) return;
  if (std::fputs(text.c_str(), file_.get()) == EOF || std::fputc('\n', file_.get()) == EOF ||
      std::fflush(file_.get()) != 0) {
    writeError_ = "cannot write " + path_ + ": " + std::strerror(errno);
  }
}

}  // namespace tarvel::host
