/*
 * Reads a JSON scenario into a Scenario, or answers with one message for the first problem.
 * LoadScenario reads the file and passes its text to ParseScenario, which parses the JSON and
 * gives the root to a ScenarioReader. Devices are read before steps, because steps name phones by
 * their key under "devices". The root, each device, each step and each expected window is read
 * through a Fields, which notes the members asked for; CheckAllUsed then reports the rest, so a
 * new field must be read through Fields to be accepted. A failed check throws Problem, which
 * ParseScenario catches.
 */
#include "Scenario.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <functional>
#include <limits>
#include <set>

#include "HostSession.h"
#include "basic/InputFile.h"
#include "basic/JsonParse.h"
#include "gfx/Utf.h"

namespace tarvel::host {

namespace {

// Scenarios nest a few levels (steps, a reply object inside a step); a reply may bring a few more.
constexpr int kMaxScenarioDepth = 32;

// A problem found while reading; caught in ParseScenario and turned into the message.
struct Problem {
  // Put in front of `what` in the final message, with a colon between them.
  std::string where;  // "step 3 (status)" or "devices.pixel" or "" for the whole file
  std::string what;
};

// The members of one JSON object, read by name; every member must be used, so that a misspelt field
// is reported rather than ignored.

// The most bytes a text of a scenario may hold: laying out text costs about a hundred times its length,
// so a title or caption (one line of the contact sheet) is short, and any other text (sent to the
// module, which may show it) stays within what a page can hold.
constexpr std::size_t kMaxLabelBytes = 1000;
constexpr std::size_t kMaxTextBytes = 64 * 1024;

// The field's name alone decides, and the limit counts bytes, not characters: 1000 for "title" and
// "caption" wherever they stand, 65536 for other texts.
std::size_t TextLimit(std::string_view field) {
  return field == "title" || field == "caption" ? kMaxLabelBytes : kMaxTextBytes;
}

// Lookups record names in used_, and where_ goes with each problem thrown. Only a reference to the
// object is kept, so the JSON document must outlive it.
class Fields {
 public:
  Fields(const rapidjson::Value& object, std::string where) : object_(object), where_(std::move(where)) {}

  [[noreturn]] void Fail(const std::string& what) const { throw Problem{where_, what}; }

  // Only looks: the member is not marked as used. A field tested with this must still be read, or
  // CheckAllUsed reports it as unknown.
  bool Has(const char* name) const { return object_.HasMember(name); }

  // Throws when the member is missing, so a caller can use the result without a test.
  const rapidjson::Value& Required(const char* name) {
    if (!Has(name)) Fail(std::string("missing field \"") + name + "\"");
    used_.insert(name);
    return object_[name];
  }
  const rapidjson::Value* Optional(const char* name) {
    if (!Has(name)) return nullptr;
    used_.insert(name);
    return &object_[name];
  }

  std::string String(const char* name) { return AsString(name, Required(name)); }
  std::optional<std::string> OptString(const char* name) {
    const rapidjson::Value* v = Optional(name);
    return v ? std::optional(AsString(name, *v)) : std::nullopt;
  }
  // The length limit is applied to the text as it stands in the file, before the conversion to
  // UTF-16.
  std::optional<std::u16string> OptWide(const char* name) {
    auto s = OptString(name);
    return s ? std::optional(gfx::ToUtf16(*s)) : std::nullopt;
  }
  // An absent field stays apart from false, so an expectation can ask for "shown": false or say
  // nothing about it.
  std::optional<bool> OptBool(const char* name) {
    const rapidjson::Value* v = Optional(name);
    if (v == nullptr) return std::nullopt;
    if (!v->IsBool()) Fail(std::string("field \"") + name + "\" must be true or false");
    return v->GetBool();
  }
  const std::string& Where() const { return where_; }
  std::int64_t Integer(const char* name, std::int64_t min, std::int64_t max) {
    return AsInteger(name, Required(name), min, max);
  }
  // The fallback is returned as it is, without the range check.
  std::int64_t OptInteger(const char* name, std::int64_t fallback, std::int64_t min, std::int64_t max) {
    const rapidjson::Value* v = Optional(name);
    return v ? AsInteger(name, *v, min, max) : fallback;
  }

  // Reports the first member that no reader asked for.
  void CheckAllUsed() const {
    for (auto it = object_.MemberBegin(); it != object_.MemberEnd(); ++it) {
      if (!used_.contains(it->name.GetString())) {
        Fail(std::string("unknown field \"") + it->name.GetString() + "\"");
      }
    }
  }

 private:
  std::string AsString(const char* name, const rapidjson::Value& v) const {
    if (!v.IsString()) Fail(std::string("field \"") + name + "\" must be a text");
    const std::size_t limit = TextLimit(name);
    if (v.GetStringLength() > limit) {
      Fail(std::string("field \"") + name + "\" holds " + std::to_string(v.GetStringLength()) +
           " bytes, more than the " + std::to_string(limit) + " it may hold");
    }
    // Built with its length, so a NUL inside the text does not cut it short.
    return std::string(v.GetString(), v.GetStringLength());
  }
  std::int64_t AsInteger(const char* name, const rapidjson::Value& v, std::int64_t min,
                         std::int64_t max) const {
    // IsInt64 refuses numbers written with a fraction, 5.0 included, and integers beyond 64 bits,
    // so GetInt64 below is exact.
    if (!v.IsInt64()) Fail(std::string("field \"") + name + "\" must be an integer");
    const std::int64_t n = v.GetInt64();
    if (n < min || n > max) {
      Fail(std::string("field \"") + name + "\" must be from " + std::to_string(min) + " to " +
           std::to_string(max) + ", got " + std::to_string(n));
    }
    return n;
  }

  const rapidjson::Value& object_;
  std::string where_;
  std::set<std::string> used_;
};

constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t kInt32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kInt64Max = std::numeric_limits<std::int64_t>::max();
constexpr int kLastStatusCode = 23;

}  // namespace

// The one table of names for "in", shared by click steps and expected windows. Names must match
// exactly, case included; an unknown one gives nothing, and the caller words the error.
std::optional<ClickStep::Root> ClickRootNamed(const std::string& in) {
  static const std::map<std::string, ClickStep::Root> kRoots = {{"frame", ClickStep::Root::Frame},
                                                                {"connect", ClickStep::Root::Connect},
                                                                {"bar", ClickStep::Root::Bar},
                                                                {"dialog", ClickStep::Root::Dialog}};
  const auto it = kRoots.find(in);
  return it != kRoots.end() ? std::optional(it->second) : std::nullopt;
}

namespace {

// Holds the name to 1 to 64 ASCII letters, digits, "-" and "_", so it can stand inside a file
// name: a dot, slash or space is refused.
bool IsFileNamePart(const std::string& name) {
  if (name.empty() || name.size() > 64) return false;
  for (char c : name) {
    const bool ok =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    if (!ok) return false;
  }
  return true;
}

// Fills the given Scenario as it reads, so after a throw that object is half filled and must be
// dropped, as ParseScenario does. Use one reader for one scenario, since shotNames_ gathers names
// across all its steps.
class ScenarioReader {
 public:
  explicit ScenarioReader(Scenario& scenario) : scenario_(scenario) {}

  void Read(const rapidjson::Value& root) {
    if (!root.IsObject()) throw Problem{"", "the scenario must be a JSON object"};
    Fields top(root, "");
    if (auto title = top.OptString("title")) scenario_.title = *title;
    if (const rapidjson::Value* devices = top.Optional("devices")) ReadDevices(*devices);
    const rapidjson::Value& steps = top.Required("steps");
    if (!steps.IsArray()) top.Fail("field \"steps\" must be a list");
    if (steps.Empty()) top.Fail("the scenario has no steps");
    // Checked before the steps are read, so a misspelt "devices" is reported under its own name
    // and not as an unknown phone in some step.
    top.CheckAllUsed();
    // Steps are numbered from 1 in messages: the first entry of the list is "step 1".
    for (rapidjson::SizeType i = 0; i < steps.Size(); ++i)
      scenario_.steps.push_back(ReadStep(steps[i], i + 1));
  }

 private:
  void ReadDevices(const rapidjson::Value& devices) {
    if (!devices.IsObject()) throw Problem{"", "field \"devices\" must be an object of phones by name"};
    std::set<std::u16string> ids;
    for (auto it = devices.MemberBegin(); it != devices.MemberEnd(); ++it) {
      const std::string key = it->name.GetString();
      const std::string where = "device \"" + key + "\"";
      if (!it->value.IsObject()) throw Problem{where, "must be an object"};
      Fields f(it->value, where);
      DeviceDescription d;
      d.id = gfx::ToUtf16(f.String("id"));
      if (d.id.empty()) f.Fail("field \"id\" must not be empty");
      // Keys cannot repeat, since the strict parse refuses that, but two keys could still carry
      // the same id. The ids are compared after conversion, as UTF-16.
      if (!ids.insert(d.id).second) f.Fail("another device has the same \"id\"");
      d.vendor = f.OptString("vendor").value_or("");
      d.secondNarrow = f.OptString("secondNarrow").value_or("");
      d.name = f.OptWide("name").value_or(u"");
      d.secondName = f.OptWide("secondName").value_or(u"");
      d.thirdName = f.OptWide("thirdName").value_or(u"");
      d.renameName = f.OptWide("renameName").value_or(u"");
      f.CheckAllUsed();
      scenario_.devices.emplace(key, std::move(d));
    }
  }

  // Checks a step's phone while the file is read, so a wrong key is reported before anything is
  // played. It returns the key and needs ReadDevices to have run.
  std::string Device(Fields& f) {
    std::string key = f.String("device");
    if (!scenario_.devices.contains(key)) f.Fail("no device \"" + key + "\" under \"devices\"");
    return key;
  }

  // Writes the value back as compact JSON, so spacing from the file is lost. A NUL inside a text
  // is written as an escape, so reading the buffer as a C string loses nothing.
  static std::string Json(const rapidjson::Value& v) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    v.Accept(writer);
    return buffer.GetString();
  }

  Step ReadStep(const rapidjson::Value& value, int number) {
    Step step;
    step.number = number;
    const std::string where = "step " + std::to_string(number);
    if (!value.IsObject()) throw Problem{where, "must be an object"};
    // Read without Fields, because the verb is part of the place that Fields is given for its
    // messages, as in "step 3 (status)".
    if (!value.HasMember("do") || !value["do"].IsString()) throw Problem{where, "missing field \"do\""};
    step.verb = value["do"].GetString();
    Fields f(value, where + " (" + step.verb + ")");
    // Asked for only to mark it as used; otherwise CheckAllUsed would report "do" as unknown in
    // each step.
    f.Required("do");
    step.action = ReadAction(step.verb, f);
    f.CheckAllUsed();
    return step;
  }

  StepAction ReadAction(const std::string& verb, Fields& f) {
    using Reader = std::function<StepAction(Fields&)>;
    // Maps each verb to the code that reads its fields. A verb whose reader asks for nothing, such
    // as "wifi-connected", refuses any field besides "do". The lambdas capture by reference, which
    // holds because the table lives only for this call.
    const std::map<std::string, Reader> readers = {
        {"bind", [&](Fields& r) -> StepAction { return BindStep{Device(r)}; }},
        {"rename", [&](Fields& r) -> StepAction { return ReadRename(r); }},
        {"status", [&](Fields& r) -> StepAction { return ReadStatus(r); }},
        {"wifi-code",
         [&](Fields& r) -> StepAction {
           WifiCodeStep s;
           s.address = gfx::ToUtf16(r.String("address"));
           s.number = static_cast<std::int32_t>(r.Integer("number", kInt32Min, kInt32Max));
           return s;
         }},
        {"wifi-connected", [&](Fields&) -> StepAction { return WifiConnectedStep{}; }},
        {"connect-via-wifi", [&](Fields&) -> StepAction { return ConnectViaWifiStep{}; }},
        {"permission-reply", [&](Fields& r) -> StepAction { return ReadPermissionReply(r); }},
        {"load-check",
         [&](Fields& r) -> StepAction {
           LoadCheckStep s;
           s.device = Device(r);
           s.code = static_cast<int>(r.Integer("code", kInt32Min, kInt32Max));
           s.replyName = r.String("reply");
           // The field must be present and also not empty; String alone would accept "".
           if (s.replyName.empty()) r.Fail("field \"reply\" must name the command to send back");
           return s;
         }},
        {"show",
         [&](Fields& r) -> StepAction {
           ShowStep s;
           s.command = static_cast<int>(r.Integer("command", 0, 11));
           return s;
         }},
        {"resize",
         [&](Fields& r) -> StepAction {
           ResizeStep s;
           const gfx::Size least = HostSession::kMinFrameSize;
           s.width = static_cast<int>(r.OptInteger("width", 0, 0, 4000));
           s.height = static_cast<int>(r.OptInteger("height", 0, 0, 4000));
           // Tested before the least size: a missing side was read as 0 and would otherwise be
           // reported as too small.
           if (!r.Has("width") || !r.Has("height")) r.Fail("a resize needs \"width\" and \"height\"");
           if (s.width < least.width || s.height < least.height)
             r.Fail("the frame must be at least " + std::to_string(least.width) + " x " +
                    std::to_string(least.height) + " (at scale 1), got " + std::to_string(s.width) + " x " +
                    std::to_string(s.height));
           return s;
         }},
        {"wait", [&](Fields& r) -> StepAction { return WaitStep{r.Integer("ms", 0, 3'600'000)}; }},
        {"click", [&](Fields& r) -> StepAction { return ReadClick(r); }},
        {"screenshot", [&](Fields& r) -> StepAction { return ReadScreenshot(r); }},
        {"answer",
         [&](Fields& r) -> StepAction { return AnswerStep{r.Integer("removeDevice", 0, kInt64Max)}; }},
        {"expect", [&](Fields& r) -> StepAction { return ReadExpect(r); }},
    };
    const auto it = readers.find(verb);
    if (it == readers.end()) f.Fail("unknown command \"" + verb + "\"");
    return it->second(f);
  }

  // Each name left out stays unset, which is not the same as a name given as "".
  StepAction ReadRename(Fields& f) {
    RenameStep s;
    s.device = Device(f);
    s.name = f.OptWide("name");
    s.secondName = f.OptWide("secondName");
    s.thirdName = f.OptWide("thirdName");
    s.renameName = f.OptWide("renameName");
    return s;
  }

  StepAction ReadStatus(Fields& f) {
    StatusStep s;
    s.device = Device(f);
    s.code = static_cast<int>(f.Integer("code", 0, kLastStatusCode));
    s.phase = static_cast<int>(f.OptInteger("phase", 1, 1, 3));
    // The range above lets 1 to 3 through, so 2 is taken out here.
    if (s.phase == 2) f.Fail("field \"phase\" must be 1 or 3");
    s.text = f.OptWide("text");
    s.totalBytes = f.OptInteger("total", 0, 0, kInt64Max);
    s.doneBytes = f.OptInteger("done", 0, 0, kInt64Max);
    // Has is enough here, as both fields were already read above and marked as used.
    if ((f.Has("total") || f.Has("done")) && s.code != 9) f.Fail("\"total\" and \"done\" go with code 9");
    // A missing "total" is 0, so "done": 5 alone fails, as 5 is more than 0. Equal values pass.
    if (s.doneBytes > s.totalBytes) f.Fail("\"done\" is more than \"total\"");
    // These two texts are the module's to free, and it frees them only with their codes.
    s.narrowText = f.OptString("narrowText");
    if (s.narrowText && s.code != 7) f.Fail("\"narrowText\" goes with code 7");
    s.copyText = f.OptWide("copyText");
    if (s.copyText && s.code != 14) f.Fail("\"copyText\" goes with code 14");
    return s;
  }

  StepAction ReadPermissionReply(Fields& f) {
    PermissionReplyStep s;
    s.device = Device(f);
    const std::string command = f.OptString("command").value_or("request");
    if (command != "request" && command != "status")
      f.Fail("field \"command\" must be \"request\" or \"status\"");
    s.statusReply = command == "status";
    const rapidjson::Value* reply = f.Optional("reply");
    const std::optional<std::string> text = f.OptString("text");
    // The two sides are equal when both fields are given or neither is, so this one test refuses
    // both cases.
    if ((reply != nullptr) == text.has_value()) f.Fail("give either \"reply\" (a JSON object) or \"text\"");
    if (reply != nullptr && !reply->IsObject()) f.Fail("field \"reply\" must be a JSON object");
    // An object is written back as compact JSON, while "text" is taken word for word and is not
    // checked to be JSON.
    s.json = reply != nullptr ? Json(*reply) : *text;
    if (s.json.empty()) f.Fail("field \"text\" must not be empty");
    // Left unset when not given. The fallback 0 is never returned, since the field is known to be
    // there, and a given length starts at 1.
    if (f.Optional("length") != nullptr) s.length = f.OptInteger("length", 0, 1, kInt64Max);
    return s;
  }

  // A click is aimed by a control's id, by a phone or by a point. An id may be joined by "at" or
  // by "link", but not by both; a phone excludes an id and works only in the frame. A point with
  // neither is accepted in the frame or the dialog: {"at": [10, 20]} passes, and the same with
  // "in": "bar" fails.
  StepAction ReadClick(Fields& f) {
    ClickStep s;
    const std::string in = f.OptString("in").value_or("frame");
    const std::optional<ClickStep::Root> root = ClickRootNamed(in);
    if (!root) f.Fail("field \"in\" must be \"frame\", \"connect\", \"bar\" or \"dialog\"");
    s.root = *root;
    if (f.Has("id")) s.controlId = static_cast<int>(f.Integer("id", 0, 65535));
    if (f.Has("device")) s.device = Device(f);
    if (s.controlId && s.device) f.Fail("give \"id\" or \"device\", not both");
    if (s.device && s.root != ClickStep::Root::Frame)
      f.Fail("a device's entry is found by the phone, not by \"in\"");
    if (const rapidjson::Value* at = f.Optional("at")) {
      // IsInt refuses fractions, so [10.5, 20] fails here. The size is tested first, as the
      // elements are indexed after it.
      if (!at->IsArray() || at->Size() != 2 || !(*at)[0].IsInt() || !(*at)[1].IsInt()) {
        f.Fail("field \"at\" must be [x, y] in whole pixels");
      }
      s.at = std::pair((*at)[0].GetInt(), (*at)[1].GetInt());
    }
    if (f.Has("link")) {
      s.link = static_cast<int>(f.Integer("link", 0, 100));
      if (!s.controlId) f.Fail("\"link\" goes with the \"id\" of a link control");
      if (s.at) f.Fail("give \"at\" or \"link\", not both");
    }
    if (!s.controlId && !s.device && !s.at) f.Fail("a click needs \"id\", \"device\" or \"at\"");
    // Without an id, these two roots are refused even when "at" is given.
    if (!s.controlId && (s.root == ClickStep::Root::Connect || s.root == ClickStep::Root::Bar))
      f.Fail("\"in\": \"" + in + "\" goes with \"id\"");
    return s;
  }

  StepAction ReadExpect(Fields& f) {
    ExpectStep s;
    // Reads one optional list of record patterns. Each is checked now, so a malformed one fails
    // the load and not the run, and is then kept as JSON text, independent of the document. An
    // empty list is refused, as it would expect nothing.
    auto patterns = [&](const char* name, std::vector<std::string>& into) {
      const rapidjson::Value* list = f.Optional(name);
      if (list == nullptr) return;
      if (!list->IsArray() || list->Empty())
        f.Fail(std::string("field \"") + name + "\" must be a list of records");
      for (rapidjson::SizeType i = 0; i < list->Size(); ++i) {
        if (auto problem = CheckRecordPattern((*list)[i]))
          f.Fail(std::string("field \"") + name + "\", record " + std::to_string(i + 1) + ": " + *problem);
        into.push_back(Json((*list)[i]));
      }
    };
    patterns("records", s.records);
    patterns("absent", s.absent);
    s.dialog = f.OptString("dialog");
    s.clipboard = f.OptString("clipboard");
    if (const rapidjson::Value* list = f.Optional("windows")) {
      if (!list->IsArray() || list->Empty()) f.Fail("field \"windows\" must be a list of windows");
      for (rapidjson::SizeType i = 0; i < list->Size(); ++i) {
        if (!(*list)[i].IsObject())
          f.Fail("field \"windows\", window " + std::to_string(i + 1) + ": not an object");
        // Gives each window its own place and its own set of used fields, as in "step 4 (expect),
        // window 2", so an unknown field inside a window is caught as well.
        Fields w((*list)[i], f.Where() + ", window " + std::to_string(i + 1));
        s.windows.push_back(ReadWindowExpectation(w));
        w.CheckAllUsed();
      }
    }
    // A step that checks nothing would always pass, so it is refused.
    if (s.records.empty() && s.absent.empty() && !s.dialog && !s.clipboard && s.windows.empty())
      f.Fail("an expect step needs \"records\", \"absent\", \"dialog\", \"clipboard\" or \"windows\"");
    return s;
  }

  // Reads one window's expected state. The target is a control by id or a phone's entry, and at
  // least one of shown, enabled and selected must be given.
  WindowExpectation ReadWindowExpectation(Fields& f) {
    WindowExpectation w;
    w.in = f.OptString("in").value_or("frame");
    if (!ClickRootNamed(w.in)) f.Fail("field \"in\" must be \"frame\", \"connect\", \"bar\" or \"dialog\"");
    if (f.Has("id")) w.id = static_cast<int>(f.Integer("id", 0, 65535));
    if (f.Has("device")) w.device = Device(f);
    // Equal when both are given or neither is; exactly one must be.
    if (w.id.has_value() == w.device.has_value()) f.Fail("give \"id\" or \"device\"");
    if (w.device && w.in != "frame") f.Fail("a device's entry is found by the phone, not by \"in\"");
    w.shown = f.OptBool("shown");
    w.enabled = f.OptBool("enabled");
    w.selected = f.OptBool("selected");
    if (w.selected && !w.device) f.Fail("\"selected\" goes with \"device\"");
    if (!w.shown && !w.enabled && !w.selected) f.Fail("give \"shown\", \"enabled\" or \"selected\"");
    return w;
  }

  StepAction ReadScreenshot(Fields& f) {
    ScreenshotStep s;
    s.name = f.String("name");
    if (!IsFileNamePart(s.name)) f.Fail("field \"name\" may hold only letters, digits, \"-\" and \"_\"");
    // insert answers false for a name already taken by an earlier step, so names are unique over
    // the whole scenario and not just within one step.
    if (!shotNames_.insert(s.name).second) f.Fail("another screenshot is named \"" + s.name + "\"");
    s.caption = f.OptString("caption").value_or("");
    const std::string of = f.OptString("of").value_or("frame");
    if (of != "frame" && of != "screen") f.Fail("field \"of\" must be \"frame\" or \"screen\"");
    // Without "of" the frame is taken, so the flag is set only by "screen".
    s.wholeScreen = of == "screen";
    return s;
  }

  Scenario& scenario_;
  std::set<std::string> shotNames_;
};

// 1-based line and column of a byte offset, for JSON syntax errors.
std::string Position(const std::string& text, std::size_t offset) {
  int line = 1, column = 1;
  for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

}  // namespace

std::variant<Scenario, std::string> ParseScenario(const std::string& file, const std::string& text) {
  rapidjson::Document document;
  // Bounded nesting, so neither the parse nor the reading recurses without end; strict member names,
  // since the fields are looked up by name: a second "code" or a name cut short by a NUL would be lost.
  if (const auto error = ParseJson(document, text, {kMaxScenarioDepth, true})) {
    return file + ": not valid JSON at " + Position(text, error->offset) + ": " + error->reason;
  }
  Scenario scenario;
  scenario.file = file;
  try {
    // The reader works directly on `scenario`. When it throws, the half-filled object is left
    // behind and only the message is returned.
    ScenarioReader(scenario).Read(document);
  } catch (const Problem& problem) {
    // Gives, for example, "usb.json: step 3 (status): "done" is more than "total"". A problem of
    // the whole file has no place, and that part is left out.
    return file + ": " + (problem.where.empty() ? "" : problem.where + ": ") + problem.what;
  }
  return scenario;
}

std::variant<Scenario, std::string> LoadScenario(const std::string& path) {
  const InputFile file = ReadInputFile(path, InputKind::Scenario);
  // A missing file gets its message here, with the path in front; for other failures ReadInputFile
  // supplies the words.
  if (file.status == InputFile::Status::Missing) return path + ": cannot read the scenario file";
  if (!file.Read()) return file.problem;
  return ParseScenario(path, file.bytes);
}

}  // namespace tarvel::host
