#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <rapidjson/document.h>

// Building JSON request bodies on a rapidjson document (its allocator owns every value added).
// A target of the wrong kind is made into the kind the call needs: a null or non-array value becomes
// an empty array before a push, a non-object value an empty object before an add.
namespace JsonUtil {

void PushJsonArrayIntValue(rapidjson::Document& document, rapidjson::Value& array, std::int64_t value);
void PushJsonArrayStringValue(rapidjson::Document& document, rapidjson::Value& array, std::string_view value);
// Sets key to value, replacing a member of the same key.
void AddJsonDictStringValue(rapidjson::Document& document, rapidjson::Value& object, std::string_view key,
                            std::string_view value);
// Moves `value` into the object under key (value is left null).
void AddJsonDictObjectValue(rapidjson::Document& document, rapidjson::Value& object, std::string_view key,
                            rapidjson::Value& value);
// Compact serialisation.
std::string ToString(const rapidjson::Value& value);

}  // namespace JsonUtil
