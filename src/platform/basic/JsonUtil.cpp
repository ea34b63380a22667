/*
 * Builds JSON values step by step and writes them out as compact text. Strings are copied through
 * the document's allocator, so the caller's text need not outlive the call, but the document must
 * outlive the values built with it. The array helpers append, while both object helpers go through
 * SetMember, which keeps keys from repeating.
 */
#include "basic/JsonUtil.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace JsonUtil {
namespace {

rapidjson::Value Text(rapidjson::Document& document, std::string_view text) {
  return rapidjson::Value(text.data(), static_cast<rapidjson::SizeType>(text.size()),
                          document.GetAllocator());
}

void SetMember(rapidjson::Document& document, rapidjson::Value& object, std::string_view key,
               rapidjson::Value& value) {
  if (!object.IsObject()) object.SetObject();
  rapidjson::Value name = Text(document, key);
  auto existing = object.FindMember(name);
  // A found key keeps its place and only its value changes: setting "a" to 1 and then to 2 leaves
  // {"a":2}.
  if (existing != object.MemberEnd()) {
    existing->value = value;  // rapidjson assignment moves
    return;
  }
  // AddMember takes over both name and value and leaves them null, so neither holds its content
  // afterwards.
  object.AddMember(name, value, document.GetAllocator());
}

}  // namespace

void PushJsonArrayIntValue(rapidjson::Document& document, rapidjson::Value& array, std::int64_t value) {
  if (!array.IsArray()) array.SetArray();
  array.PushBack(rapidjson::Value(value), document.GetAllocator());
}

void PushJsonArrayStringValue(rapidjson::Document& document, rapidjson::Value& array,
                              std::string_view value) {
  if (!array.IsArray()) array.SetArray();
  array.PushBack(Text(document, value), document.GetAllocator());
}

void AddJsonDictStringValue(rapidjson::Document& document, rapidjson::Value& object, std::string_view key,
                            std::string_view value) {
  rapidjson::Value text = Text(document, value);
  SetMember(document, object, key, text);
}

void AddJsonDictObjectValue(rapidjson::Document& document, rapidjson::Value& object, std::string_view key,
                            rapidjson::Value& value) {
  SetMember(document, object, key, value);
}

std::string ToString(const rapidjson::Value& value) {
  rapidjson::StringBuffer buffer;
  rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
  value.Accept(writer);
  return std::string(buffer.GetString(), buffer.GetSize());
}

}  // namespace JsonUtil
