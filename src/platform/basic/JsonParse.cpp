/*
 * Parses JSON into a RapidJSON document and enforces the caller's limits while the parse runs.
 * ParseJson hands a LimitedParse to Document::Populate, which calls it back; the reader then sends
 * its events through LimitedHandler, which checks nesting and names before passing them to the
 * document. A handler method that returns false ends the parse, and the reason it recorded becomes
 * the error.
 */
#include "basic/JsonParse.h"

#include <set>
#include <vector>

#include <rapidjson/error/en.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

namespace {

// Passes the reader's events on to the document, and stops the parse when a limit is crossed.
class LimitedHandler {
 public:
  LimitedHandler(rapidjson::Document& document, const JsonParseLimits& limits)
      : document_(document), limits_(limits) {}

  bool Null() { return document_.Null(); }
  bool Bool(bool b) { return document_.Bool(b); }
  bool Int(int i) { return document_.Int(i); }
  bool Uint(unsigned u) { return document_.Uint(u); }
  bool Int64(std::int64_t i) { return document_.Int64(i); }
  bool Uint64(std::uint64_t u) { return document_.Uint64(u); }
  bool Double(double d) { return document_.Double(d); }
  bool RawNumber(const char* s, rapidjson::SizeType length, bool copy) {
    return document_.RawNumber(s, length, copy);
  }
  bool String(const char* s, rapidjson::SizeType length, bool copy) {
    return document_.String(s, length, copy);
  }

  bool StartObject() {
    if (!Enter()) return false;
    // Each open object has its own set of names, so {"a":{"a":1}} passes while {"a":1,"a":2} is
    // refused.
    if (limits_.strictNames) names_.emplace_back();
    return document_.StartObject();
  }
  bool Key(const char* s, rapidjson::SizeType length, bool copy) {
    if (limits_.strictNames) {
      const std::string name(s, length);
      if (name.find('\0') != std::string::npos) return Refuse("a member name holds a NUL character");
      if (!names_.back().insert(name).second) return Refuse("the member \"" + name + "\" appears twice");
    }
    return document_.Key(s, length, copy);
  }
  bool EndObject(rapidjson::SizeType count) {
    // Undoes the count made by Enter, so depth_ is the current nesting and siblings do not add up.
    --depth_;
    if (limits_.strictNames) names_.pop_back();
    return document_.EndObject(count);
  }
  bool StartArray() { return Enter() && document_.StartArray(); }
  bool EndArray(rapidjson::SizeType count) {
    --depth_;
    return document_.EndArray(count);
  }

  const std::string& Refusal() const { return refusal_; }

 private:
  bool Enter() {
    // Counts before comparing: with maxDepth 2, [[1]] passes and [[[1]]] is refused at its third
    // bracket.
    if (++depth_ > limits_.maxDepth) {
      return Refuse("nested deeper than " + std::to_string(limits_.maxDepth) + " levels");
    }
    return true;
  }
  bool Refuse(std::string reason) {
    refusal_ = std::move(reason);
    return false;
  }

  rapidjson::Document& document_;
  const JsonParseLimits& limits_;
  int depth_ = 0;
  std::vector<std::set<std::string>> names_;  // per open object, with strict names
  std::string refusal_;
};

// Runs the reader for Document::Populate: the document builds its tree from the handler's events.
struct LimitedParse {
  std::string_view text;
  const JsonParseLimits& limits;
  std::optional<JsonParseError> error;

  bool operator()(rapidjson::Document& document) {
    rapidjson::MemoryStream bytes(text.data(), text.size());
    // This stream skips a leading UTF-8 byte order mark, which the reader would otherwise take for
    // an invalid value.
    rapidjson::EncodedInputStream<rapidjson::UTF8<>, rapidjson::MemoryStream> stream(bytes);
    LimitedHandler handler(document, limits);
    rapidjson::Reader reader;
    // The iterative parser keeps its state on the heap, not the call stack.
    const rapidjson::ParseResult result =
        reader.Parse<rapidjson::kParseIterativeFlag | rapidjson::kParseValidateEncodingFlag>(stream, handler);
    // The reader takes a NUL byte for the end of the input; what follows one would go unread.
    if (result && bytes.Tell() < text.size()) {
      error = JsonParseError{bytes.Tell(), "a NUL character outside a text"};
      return false;
    }
    if (result) return true;
    // When the handler stops the parse, the reader only reports a general termination code, so a
    // recorded refusal takes precedence over its message.
    error = JsonParseError{result.Offset(), handler.Refusal().empty()
                                                ? std::string(rapidjson::GetParseError_En(result.Code()))
                                                : handler.Refusal()};
    return false;
  }
};

}  // namespace

std::optional<JsonParseError> ParseJson(rapidjson::Document& document, std::string_view text,
                                        const JsonParseLimits& limits) {
  LimitedParse parse{text, limits, std::nullopt};
  // Populate replaces the root only when the callback returns true, so without this an earlier
  // tree would still be there during a failed parse.
  document.SetNull();
  document.Populate(parse);
  if (parse.error) document.SetNull();
  return parse.error;
}
