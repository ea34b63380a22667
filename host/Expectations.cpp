/*
 * Checks what host and module exchanged against an expect step. ExchangeLog collects transcript
 * lines as JSON text; Check parses them, finds the step's records in order with Matches, then
 * makes sure that no absent pattern matches a line, and returns nullopt or a text about the first
 * mismatch. Each Check empties the log, so a step sees only the lines added since the one before.
 * CheckRecordPattern judges a pattern's form on its own, without any lines.
 */
#include "Expectations.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <array>
#include <cmath>
#include <map>

namespace tarvel::host {

namespace {

// The transcript's members that hold lengths in pixels of the screen.
constexpr std::array<std::string_view, 6> kLengthMembers = {"width", "height", "left",
                                                            "top",   "right",  "bottom"};

bool IsLength(const rapidjson::Value& name) {
  const std::string_view text(name.GetString(), name.GetStringLength());
  for (std::string_view member : kLengthMembers) {
    if (member == text) return true;
  }
  return false;
}

// Whether `line` has every member of `pattern` with an equal value: objects by the members the pattern
// names, lists element by element, numbers by value (1 matches 1.0); a length by its value at scale 1
// (`scale` times it, give or take the rounding of one scaled pixel).
bool Matches(const rapidjson::Value& pattern, const rapidjson::Value& line, float scale,
             bool length = false) {
  if (pattern.IsObject()) {
    if (!line.IsObject()) return false;
    // Members the pattern does not name are ignored, so {} matches any object. The length rule is
    // decided anew from each member's name, and so reaches "left" inside a nested rectangle.
    for (auto it = pattern.MemberBegin(); it != pattern.MemberEnd(); ++it) {
      const auto found = line.FindMember(it->name);
      if (found == line.MemberEnd() || !Matches(it->value, found->value, scale, IsLength(it->name)))
        return false;
    }
    return true;
  }
  if (pattern.IsArray()) {
    if (!line.IsArray() || line.Size() != pattern.Size()) return false;
    for (rapidjson::SizeType i = 0; i < pattern.Size(); ++i) {
      // Elements have no name, so plain numbers in a list are compared without the length
      // tolerance.
      if (!Matches(pattern[i], line[i], scale)) return false;
    }
    return true;
  }
  // At scale 1.5 a pattern width of 101 stands for 151.5 and accepts 151 and 152, but not 150 or
  // 153. At scale 1 whole numbers must be equal.
  if (length && pattern.IsNumber() && line.IsNumber())
    return std::fabs(line.GetDouble() - pattern.GetDouble() * scale) < scale;
  if (pattern.IsNumber() && line.IsNumber()) {
    // Integers are compared as integers, since a double cannot tell neighbours above 2^53 apart;
    // the double comparison is left for fractions and mixed forms.
    if (pattern.IsInt64() && line.IsInt64()) return pattern.GetInt64() == line.GetInt64();
    if (pattern.IsUint64() && line.IsUint64()) return pattern.GetUint64() == line.GetUint64();
    return pattern.GetDouble() == line.GetDouble();
  }
  return pattern == line;
}

std::string Describe(const rapidjson::Value& pattern) {
  rapidjson::StringBuffer buffer;
  rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
  pattern.Accept(writer);
  return buffer.GetString();
}

// "NAME (from)" of each line, with a count when it repeats, in the order of first appearance.
std::string Summary(const std::vector<rapidjson::Document>& lines) {
  std::vector<std::string> order;
  std::map<std::string, int> counts;
  for (const auto& line : lines) {
    if (!line.IsObject() || !line.HasMember("name") || !line["name"].IsString()) continue;
    if (line.HasMember("kind")) continue;  // the registrations
    std::string key = line["name"].GetString();
    if (line.HasMember("from") && line["from"].IsString())
      key += std::string(" (") + line["from"].GetString() + ")";
    // Only the first sight of a key enters it in the order; the map alone would sort by name.
    if (counts[key]++ == 0) order.push_back(key);
  }
  if (order.empty()) return "nothing";
  std::string text;
  for (const std::string& key : order) {
    if (!text.empty()) text += ", ";
    text += key;
    if (counts[key] > 1) text += " x" + std::to_string(counts[key]);
  }
  return text;
}

}  // namespace

std::optional<std::string> CheckRecordPattern(const rapidjson::Value& pattern) {
  // Comes first because HasMember and operator[] need an object.
  if (!pattern.IsObject()) return "a record must be an object with its \"name\"";
  if (!pattern.HasMember("name") || !pattern["name"].IsString() || pattern["name"].GetStringLength() == 0)
    return "a record needs its \"name\" (a text)";
  if (pattern.HasMember("from")) {
    const rapidjson::Value& from = pattern["from"];
    if (!from.IsString() ||
        (std::string_view(from.GetString()) != "module" && std::string_view(from.GetString()) != "host"))
      return "a record's \"from\" must be \"module\" or \"host\"";
  }
  return std::nullopt;
}

std::optional<std::string> ExchangeLog::Check(const ExpectStep& step) {
  std::vector<rapidjson::Document> lines;
  lines.reserve(lines_.size());
  for (const std::string& text : lines_) {
    rapidjson::Document d;
    d.Parse(text.c_str(), text.size());
    if (!d.HasParseError()) lines.push_back(std::move(d));
  }
  // Cleared before any return below, so a failed step also starts a new stretch.
  lines_.clear();

  std::size_t next = 0;  // the records are found in their order
  for (const std::string& text : step.records) {
    rapidjson::Document pattern;
    pattern.Parse(text.c_str(), text.size());
    // Takes the first match from next on and steps past it: lines in between are skipped, and two
    // equal patterns need two lines.
    std::size_t i = next;
    while (i < lines.size() && !Matches(pattern, lines[i], scale_)) ++i;
    if (i == lines.size()) {
      // Tells a wrong order from a missing record: with lines A, B and records B, A, the pattern A
      // matches only before next, and the message says so.
      const bool earlier = next > 0 && [&] {
        for (std::size_t j = 0; j < next; ++j) {
          if (Matches(pattern, lines[j], scale_)) return true;
        }
        return false;
      }();
      return "expected " + Describe(pattern) + (earlier ? " after the record before it" : "") +
             " since the previous expect; exchanged: " + Summary(lines);
    }
    next = i + 1;
  }
  for (const std::string& text : step.absent) {
    rapidjson::Document pattern;
    pattern.Parse(text.c_str(), text.size());
    // All parsed lines count here, also those a record above has matched.
    for (const auto& line : lines) {
      if (Matches(pattern, line, scale_))
        return "expected no " + Describe(pattern) + " since the previous expect, but got " + Describe(line);
    }
  }
  return std::nullopt;
}

}  // namespace tarvel::host
