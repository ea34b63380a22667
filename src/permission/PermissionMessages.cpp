#include "permission/PermissionMessages.h"

#include <cmath>

#include "basic/JsonParse.h"
#include "basic/JsonUtil.h"

namespace tarvel {
namespace {

// Objects and arrays inside each other in a reply; the phone app's replies use two.
constexpr int kMaxReplyDepth = 16;

constexpr std::int32_t kCountCodesOfPhoto[] = {5, 6, 7, 4};

// The parser keeps an integer as a 64-bit one when it fits (signed, or unsigned above the signed
// range) and as a double beyond that; a double of that size has no fraction, so it was written as an
// integer too (or with an exponent, which names an integer as well).
bool IsInteger(const rapidjson::Value& value) {
  if (value.IsInt64() || value.IsUint64()) return true;
  return value.IsDouble() && std::fabs(value.GetDouble()) >= 9223372036854775808.0;  // 2^63
}

// A permission value: 1 and 0 as the phone app writes them, any other integer Pending.
PermissionState StateOfValue(const rapidjson::Value& value) {
  return value.IsInt64() ? MapResultValue(value.GetInt64()) : Pending;
}

bool IsReplyShape(const rapidjson::Document& document) {
  if (!document.IsObject()) return false;
  const auto method = document.FindMember("method");
  if (method == document.MemberEnd() || !method->value.IsString()) return false;
  const auto result = document.FindMember("result");
  if (result == document.MemberEnd()) return true;
  if (!result->value.IsObject()) return false;
  for (const auto& member : result->value.GetObject()) {
    if (!IsInteger(member.value)) return false;
  }
  return true;
}

PermissionState StateOf(const rapidjson::Value& result, std::string_view name) {
  const auto member = result.FindMember(rapidjson::StringRef(name.data(), name.size()));
  if (member == result.MemberEnd() || !IsInteger(member->value)) return Refused;
  return StateOfValue(member->value);
}

}  // namespace

PermissionType GroupOfLoadCode(std::int32_t loadCode) {
  switch (loadCode) {
    case 5: return Contact;
    case 6: return CallLog;
    case 7: return Sms;
    case 8:
    case 10:
    case 11:
    case 12:
    case 13: return Photo;
  }
  return kNoPermissionType;
}

std::vector<std::int32_t> ToCountQueryCodes(const std::vector<PermissionType>& groups) {
  std::vector<std::int32_t> codes;
  for (PermissionType group : groups) {
    switch (group) {
      case Photo:
        codes.insert(codes.end(), std::begin(kCountCodesOfPhoto), std::end(kCountCodesOfPhoto));
        break;
      case Contact: codes.push_back(1); break;
      case CallLog: codes.push_back(2); break;
      case Sms: codes.push_back(3); break;
    }
  }
  return codes;
}

PermissionState MapResultValue(std::int64_t value) {
  if (value == 1) return Granted;
  if (value == 0) return Refused;
  return Pending;
}

std::string BuildPermissionRequestText(std::string_view method, const std::vector<PermissionType>& groups) {
  rapidjson::Document document;
  document.SetObject();
  rapidjson::Value names(rapidjson::kArrayType);
  for (PermissionType group : groups) {
    if (!IsPermissionType(group)) continue;
    for (std::string_view name : kPermissionGroups[group].requestNames) {
      if (!name.empty()) JsonUtil::PushJsonArrayStringValue(document, names, name);
    }
  }
  JsonUtil::AddJsonDictStringValue(document, document, "method", method);
  JsonUtil::AddJsonDictObjectValue(document, document, "permissionTypes", names);
  return JsonUtil::ToString(document);
}

std::string BuildCountQueryText(const std::vector<std::int32_t>& codes) {
  rapidjson::Document document;
  document.SetArray();
  for (std::int32_t code : codes) JsonUtil::PushJsonArrayIntValue(document, document, code);
  return JsonUtil::ToString(document);
}

std::optional<GroupStates> PermissionReply::Group(PermissionType group) const {
  return IsPermissionType(group) ? groups[static_cast<std::size_t>(group)] : std::nullopt;
}

std::optional<PermissionReply> ParsePermissionReply(const char* text, std::int64_t length) {
  if (text == nullptr || length <= 0) return std::nullopt;
  rapidjson::Document document;
  // The text is zero-terminated and the length only bounds it: the reply is the text up to its first
  // zero byte within the length (a length that counts the terminator, or any larger value, reads the
  // same text), found byte by byte so that nothing past the zero or the length is read. A reply nests
  // two levels; the bound keeps a forged one from exhausting the stack of the thread that delivers it.
  // (An index, not text + length: a length far beyond the text must not even be added to the pointer.)
  const auto limit = static_cast<std::uint64_t>(length);
  std::size_t size = 0;
  while (size < limit && text[size] != '\0') ++size;
  const std::string_view bytes(text, size);
  if (ParseJson(document, bytes, {kMaxReplyDepth, false}) || !IsReplyShape(document)) return std::nullopt;

  // What applying the reply reads is kept; the document, with its memory pool, ends here.
  PermissionReply reply;
  const rapidjson::Value& method = document["method"];
  reply.isCheck = std::string_view(method.GetString(), method.GetStringLength()) == "check";
  const auto result = document.FindMember("result");
  if (result == document.MemberEnd()) return reply;
  reply.resultMembers = static_cast<std::int32_t>(result->value.MemberCount());
  reply.grantedMembers = CountGrantedMembers(result->value);
  for (PermissionType group = 0; group < kPermissionTypeCount; ++group) {
    reply.groups[static_cast<std::size_t>(group)] = ReadGroup(result->value, group);
  }
  return reply;
}

std::optional<GroupStates> ReadGroup(const rapidjson::Value& result, PermissionType group) {
  if (!IsPermissionType(group) || !result.IsObject()) return std::nullopt;
  const PermissionGroup& names = kPermissionGroups[group];
  if (!result.HasMember(rapidjson::StringRef(names.firstName.data(), names.firstName.size()))) {
    return std::nullopt;
  }
  return GroupStates{StateOf(result, names.firstName), StateOf(result, names.secondName)};
}

std::int32_t CountGrantedMembers(const rapidjson::Value& result) {
  std::int32_t granted = 0;
  if (!result.IsObject()) return 0;
  for (const auto& member : result.GetObject()) {
    if (member.value.IsInt64() && member.value.GetInt64() == 1) ++granted;
  }
  return granted;
}

}  // namespace tarvel
