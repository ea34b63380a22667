/*
 * Parses a permission request and writes the reply that grants it, echoing the request's method
 * and giving each named permission the value 1. Extra members of the request are ignored.
 */
#include "PhoneApp.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace tarvel::host {

std::optional<std::string> GrantingAnswer(std::string_view requestText) {
  rapidjson::Document request;
  request.Parse(requestText.data(), requestText.size());
  if (request.HasParseError() || !request.IsObject()) return std::nullopt;
  const auto method = request.FindMember("method");
  const auto names = request.FindMember("permissionTypes");
  if (method == request.MemberEnd() || !method->value.IsString() || names == request.MemberEnd() ||
      !names->value.IsArray()) {
    return std::nullopt;
  }
  rapidjson::StringBuffer buffer;
  rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
  writer.StartObject();
  writer.Key("method");
  writer.String(method->value.GetString(), method->value.GetStringLength());
  writer.Key("result");
  writer.StartObject();
  for (const rapidjson::Value& name : names->value.GetArray()) {
    // An entry that is not a text is skipped, not refused; with no texts at all the result is an
    // empty object.
    if (!name.IsString()) continue;
    writer.Key(name.GetString(), name.GetStringLength());
    writer.Int(1);
  }
  writer.EndObject();
  writer.EndObject();
  // The size is taken from the buffer, so the text is copied without searching for its end.
  return std::string(buffer.GetString(), buffer.GetSize());
}

}  // namespace tarvel::host
