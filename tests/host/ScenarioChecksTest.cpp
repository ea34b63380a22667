// A scenario checks itself: "expect" steps name the records that must (or must not) have been exchanged
// since the previous one, and a click's "id" names one window (the shown connection window's first,
// then the device bar's).
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "HostProcess.h"
#include "gfx/Bitmap.h"

namespace tarvel::test {
namespace {

namespace fs = std::filesystem;

const char* const kDevices = R"("devices": {"p": {"id": "SERIAL1", "vendor": "2717", "name": "Phone"}})";

std::string WithSteps(const std::string& steps) {
  return std::string("{") + kDevices + R"(, "steps": [)" + steps + "]}";
}

// The phone bound and its connection window in the failure checklist, whose main button is "Retry".
const char* const kFailed =
    R"({"do": "bind", "device": "p"}, {"do": "status", "device": "p", "code": 17, "text": "No answer"})";

ProcessResult Play(const fs::path& work, const std::string& steps, const char* lang = "en",
                   const char* scale = "1") {
  WriteText(work / "s.json", WithSteps(steps));
  fs::remove_all(work / "out");
  fs::remove_all(work / "out.failed");
  return RunHost({"--scenario", (work / "s.json").string(), "--out", (work / "out").string(), "--lang", lang,
                  "--scale", scale},
                 work);
}

// One scenario holds in every language and at every scale: a dialog is named by its title's text key,
// a link by its anchor, sizes and points at scale 1 (a resize too).
TEST(ScenarioChecks, OneScenarioHoldsInEveryLanguageAndScale) {
  const std::string steps = std::string(kFailed) + R"(,
    {"do": "click", "id": 5015, "link": 0},
    {"do": "expect", "dialog": "Connect via Wi-Fi", "records": [{"name": "LIBTARVEL_COMMAND_PRESS_WIFI_BUTTON"}]},
    {"do": "click", "in": "dialog", "id": 4009},
    {"do": "expect", "dialog": ""},
    {"do": "resize", "width": 1200, "height": 800},
    {"do": "screenshot", "name": "resized"},
    {"do": "expect", "records": [{"from": "host", "name": "LIBTARVEL_COMMAND_CHANGE_SIZE", "width": 1200},
                                 {"from": "module", "name": "LIBTARVEL_COMMAND_CHANGE_SIZE",
                                  "rect": {"left": 1, "right": 240, "bottom": 699}}]})";
  const fs::path work = TempFolder("every-language");
  for (const char* lang : {"en", "de"}) {
    for (const char* scale : {"1", "1.5", "2"}) {
      SCOPED_TRACE(std::string(lang) + " at " + scale);
      const ProcessResult r = Play(work, steps, lang, scale);
      ASSERT_EQ(r.exitCode, 0) << r.err;
      auto shot = gfx::Bitmap::FromFile((work / "out" / "01-resized.png").string());
      ASSERT_NE(shot, nullptr);
      EXPECT_EQ(shot->Width(), static_cast<int>(1200 * std::stof(scale)));
      EXPECT_EQ(shot->Height(), static_cast<int>(800 * std::stof(scale)));
    }
  }
  // A wrong key names the title it stands for.
  const ProcessResult wrong = Play(work, std::string(kFailed) + R"(, {"do": "click", "id": 5015, "link": 0},
    {"do": "expect", "dialog": "Notice"})",
                                   "de");
  EXPECT_EQ(wrong.exitCode, 1);
  EXPECT_NE(wrong.err.find(R"(expected the open dialog "Hinweis" ("Notice"); open: "Über WLAN verbinden")"),
            std::string::npos)
      << wrong.err;
  // A length more than one scaled pixel off does not match.
  const ProcessResult off = Play(work, R"({"do": "resize", "width": 1200, "height": 800},
    {"do": "expect", "records": [{"from": "host", "name": "LIBTARVEL_COMMAND_CHANGE_SIZE", "width": 1201}]})",
                                 "en", "1.5");
  EXPECT_EQ(off.exitCode, 1);
}

// Expectations that hold: records in their order, fields of nested objects, numbers by value, and each
// expect looking only at what came after the previous one.
TEST(ScenarioChecks, ExpectationsThatHoldLetTheRunPass) {
  const fs::path work = TempFolder("expect-holds");
  const ProcessResult r = Play(work, std::string(kFailed) + R"(,
    {"do": "expect", "records": [
       {"from": "module", "name": "LIBTARVEL_COMMAND_BINGING_DEVICE", "deviceId": "SERIAL1"},
       {"from": "host", "name": "LIBTARVEL_COMMAND_SWITCH_CONNECT", "status": 17.0, "text": "No answer"}],
     "absent": [{"name": "LIBTARVEL_COMMAND_RETRY_CONNECT_DEVICE"}]},
    {"do": "click", "id": 5000},
    {"do": "expect", "records": [{"from": "module", "name": "LIBTARVEL_COMMAND_RETRY_CONNECT_DEVICE"}],
     "absent": [{"name": "LIBTARVEL_COMMAND_BINGING_DEVICE"}]},
    {"do": "resize", "width": 1200, "height": 800},
    {"do": "expect", "records": [{"name": "LIBTARVEL_COMMAND_CHANGE_SIZE", "from": "module",
                                  "rect": {"left": 1, "bottom": 699}}]},
    {"do": "expect", "windows": [{"device": "p", "shown": true, "enabled": true, "selected": true},
                                 {"id": 6001, "in": "bar", "shown": true, "enabled": true},
                                 {"id": 6002, "in": "bar", "shown": false}]})");
  EXPECT_EQ(r.exitCode, 0) << r.err;
}

TEST(ScenarioChecks, AnExpectationThatFailsStopsTheRunAndSaysWhatCame) {
  const struct {
    const char* what;
    std::string steps;
    const char* message;
  } cases[] = {
      {"a record that was not sent", std::string(kFailed) + R"(,
         {"do": "expect", "records": [{"name": "LIBTARVEL_COMMAND_RETRY_CONNECT_DEVICE"}]})",
       R"(step 3 (expect): expected {"name":"LIBTARVEL_COMMAND_RETRY_CONNECT_DEVICE"} since the previous expect; )"
       R"(exchanged: LIBTARVEL_COMMAND_UPDATE_DEVICE_INFO (host), LIBTARVEL_COMMAND_BINGING_DEVICE (module), )"
       R"(LIBTARVEL_COMMAND_SWITCH_CONNECT (host), LIBTARVEL_COMMAND_SHOW_SECTION (module) x2)"},
      {"a field with another value", std::string(kFailed) + R"(,
         {"do": "expect", "records": [{"name": "LIBTARVEL_COMMAND_SWITCH_CONNECT", "status": 18}]})",
       R"(step 3 (expect): expected {"name":"LIBTARVEL_COMMAND_SWITCH_CONNECT","status":18} since)"},
      {"records out of order", std::string(kFailed) + R"(,
         {"do": "expect", "records": [{"name": "LIBTARVEL_COMMAND_SWITCH_CONNECT"},
                                      {"name": "LIBTARVEL_COMMAND_BINGING_DEVICE"}]})",
       R"(expected {"name":"LIBTARVEL_COMMAND_BINGING_DEVICE"} after the record before it since)"},
      {"a record that must not come", std::string(kFailed) + R"(, {"do": "click", "id": 5000},
         {"do": "expect", "absent": [{"from": "module", "name": "LIBTARVEL_COMMAND_RETRY_CONNECT_DEVICE"}]})",
       R"(step 4 (expect): expected no {"from":"module","name":"LIBTARVEL_COMMAND_RETRY_CONNECT_DEVICE"} since )"
       R"(the previous expect, but got {"seq":)"},
      {"a record seen by the previous expect", std::string(kFailed) + R"(,
         {"do": "expect", "records": [{"name": "LIBTARVEL_COMMAND_BINGING_DEVICE"}]},
         {"do": "expect", "records": [{"name": "LIBTARVEL_COMMAND_BINGING_DEVICE"}]})",
       R"(step 4 (expect): expected {"name":"LIBTARVEL_COMMAND_BINGING_DEVICE"} since the previous expect; )"
       R"(exchanged: nothing)"},
      {"a dialog that is not open", std::string(kFailed) + R"(, {"do": "expect", "dialog": "Notice"})",
       R"(step 3 (expect): expected the open dialog "Notice"; open: none)"},
      {"a dialog that is open", std::string(kFailed) + R"(, {"do": "click", "id": 6001, "in": "bar"},
         {"do": "expect", "dialog": ""})",
       R"(step 4 (expect): expected the open dialog none; open: "Connect via Wi-Fi")"},
      {"a clipboard that holds something else", std::string(kFailed) + R"(,
         {"do": "expect", "clipboard": "copied"})",
       R"(step 3 (expect): expected the clipboard to hold "copied"; it holds "")"},
      {"a hidden window expected shown", std::string(kFailed) + R"(,
         {"do": "expect", "windows": [{"id": 6002, "in": "bar", "shown": true}]})",
       R"(step 3 (expect): expected window 6002 shown: the window with id 6002 is hidden)"},
      {"an enabled window expected disabled", std::string(kFailed) + R"(,
         {"do": "expect", "windows": [{"id": 6001, "in": "bar", "enabled": false}]})",
       R"(step 3 (expect): expected window 6001 not enabled; it is)"},
      {"a phone expected not selected", std::string(kFailed) + R"(,
         {"do": "expect", "windows": [{"device": "p", "shown": true, "selected": false}]})",
       R"(step 3 (expect): expected the phone "p"'s entry not selected; it is)"},
  };
  const fs::path work = TempFolder("expect-fails");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ProcessResult r = Play(work, c.steps);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_TRUE(fs::exists(work / "out.failed" / "transcript.jsonl"));
  }
}

// Id 5000 is both the first device entry and the connection window's main button: the shown connection
// window is looked at first, "in" picks the bar, and an id that several windows share stops the run.
TEST(ScenarioChecks, AClickIdNamesOneWindow) {
  const fs::path work = TempFolder("click-id");
  const ProcessResult inBar = Play(work, std::string(kFailed) + R"(,
    {"do": "click", "id": 5000, "in": "bar"},
    {"do": "expect", "absent": [{"name": "LIBTARVEL_COMMAND_RETRY_CONNECT_DEVICE"}]},
    {"do": "click", "id": 5000, "in": "connect"},
    {"do": "expect", "records": [{"name": "LIBTARVEL_COMMAND_RETRY_CONNECT_DEVICE"}]},
    {"do": "click", "id": 6001, "in": "bar"},
    {"do": "click", "in": "dialog", "id": 4009},
    {"do": "expect", "records": [{"from": "module", "name": "LIBTARVEL_COMMAND_PRESS_WIFI_BUTTON"}]})");
  EXPECT_EQ(inBar.exitCode, 0) << inBar.err;

  const struct {
    const char* what;
    std::string steps;
    const char* message;
  } cases[] = {
      // The host's section column and device manager share id 0 in a connected phone's window.
      {"ambiguous", R"({"do": "bind", "device": "p"}, {"do": "status", "device": "p", "code": 23},
                       {"do": "click", "id": 0})",
       "step 3 (click): 2 windows with id 0 in the connection window (\"\" at ["},
      {"not in the bar", std::string(kFailed) + R"(, {"do": "click", "id": 5002, "in": "bar"})",
       "step 3 (click): no window with id 5002 in the device bar"},
      {"hidden", std::string(kFailed) + R"(, {"do": "click", "id": 5008})",
       "step 3 (click): the window with id 5008 is hidden"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ProcessResult r = Play(work, c.steps);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
}

// An empty folder, such as `mktemp -d` makes, takes the output; one with files of its own does not.
TEST(HostOutput, AnEmptyFolderTakesTheOutput) {
  const fs::path work = TempFolder("empty-out");
  WriteText(work / "s.json", R"({"steps": [{"do": "screenshot", "name": "first"}]})");
  std::string pattern = (work / "out-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const ProcessResult r = RunHost({"--scenario", (work / "s.json").string(), "--out", pattern}, work);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(fs::exists(fs::path(pattern) / "01-first.png"));
  EXPECT_TRUE(fs::exists(fs::path(pattern) / "transcript.jsonl"));
}

// As a real host: the device manager goes when the phone falls back to an earlier section, and the
// entry kept as "No Device" keeps its section column for the next phone bound into it.
TEST(HostPanes, FollowADisconnectAndTheKeptEntry) {
  const fs::path work = TempFolder("panes");
  WriteText(work / "s.json",
            R"({"devices": {"p": {"id": "SER1", "name": "Pixel"}, "q": {"id": "SER2", "name": "Galaxy"}},
    "steps": [{"do": "bind", "device": "p"}, {"do": "status", "device": "p", "code": 23},
              {"do": "screenshot", "name": "managed"},
              {"do": "status", "device": "p", "code": 3},
              {"do": "expect", "records": [{"name": "LIBTARVEL_COMMAND_DEVICE_DISCONNECT"}]},
              {"do": "screenshot", "name": "fell-back"},
              {"do": "click", "device": "p", "at": [-25, 14]}, {"do": "bind", "device": "q"},
              {"do": "expect", "records": [{"name": "LIBTARVEL_COMMAND_REMOVE_DEVICE", "asking": false},
                                           {"name": "LIBTARVEL_COMMAND_BINGING_DEVICE", "deviceId": "SER2"}]},
              {"do": "screenshot", "name": "bound-again"}]})");
  const ProcessResult r =
      RunHost({"--scenario", (work / "s.json").string(), "--out", (work / "out").string()}, work);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  auto shot = [&](const char* name) { return gfx::Bitmap::FromFile((work / "out" / name).string()); };
  const auto managed = shot("01-managed.png"), fellBack = shot("02-fell-back.png"),
             boundAgain = shot("03-bound-again.png");
  ASSERT_TRUE(managed && fellBack && boundAgain);
  // The manager's "Books" card (frame pixels), then the white between the connecting row and the bar.
  EXPECT_NE(managed->PixelAt(515, 430), 0xFFFFFFFFu);
  EXPECT_EQ(fellBack->PixelAt(515, 430), 0xFFFFFFFFu);
  // The column with its "Home" row highlighted, not an empty white column.
  EXPECT_NE(boundAgain->PixelAt(150, 132), 0xFFFFFFFFu);
  EXPECT_NE(boundAgain->PixelAt(10, 300), 0xFFFFFFFFu);
}

// From the device manager to MtpNotice (23, then 4): DEVICE_DISCONNECT takes the section column away
// with the manager, so the connecting view under the Notice, and after it closes, is the one a phone
// shows that went to MtpNotice straight from Home.
TEST(HostPanes, MtpNoticeAfterTheDeviceManagerShowsNoColumn) {
  const fs::path work = TempFolder("panes-mtp");
  const auto play = [&](const char* name, const char* before) {
    WriteText(work / (std::string(name) + ".json"),
              std::string(R"({"devices": {"p": {"id": "SER1", "name": "Pixel"}},
      "steps": [{"do": "bind", "device": "p"}, )") +
                  before + R"({"do": "status", "device": "p", "code": 4},
                {"do": "expect", "dialog": "Notice"},
                {"do": "screenshot", "name": "notice"},
                {"do": "click", "in": "dialog", "id": 5000},
                {"do": "expect", "dialog": ""},
                {"do": "screenshot", "name": "closed"}]})");
    const fs::path out = work / name;
    const ProcessResult r =
        RunHost({"--scenario", (work / (std::string(name) + ".json")).string(), "--out", out.string()}, work);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return out;
  };
  const fs::path managed = play("managed", R"({"do": "status", "device": "p", "code": 23},)");
  const fs::path direct = play("direct", "");
  for (const char* shot : {"01-notice.png", "02-closed.png"}) {
    SCOPED_TRACE(shot);
    const auto a = gfx::Bitmap::FromFile((managed / shot).string());
    const auto b = gfx::Bitmap::FromFile((direct / shot).string());
    ASSERT_TRUE(a && b);
    ASSERT_EQ(a->GetSize(), b->GetSize());
    int differing = 0;
    for (int y = 0; y < a->Height(); ++y) {
      for (int x = 0; x < 240; ++x) differing += a->PixelAt(x, y) != b->PixelAt(x, y);
    }
    EXPECT_EQ(differing, 0);
  }
}

// At --scale 1.5 the host uses the theme drawn for 1.5: the page looks like the page at 1.0, only
// larger, so a point of the pictures at 1.0 shows the same colour at 1.5 times its place.
TEST(HostScale, ThePageAtOneAndAHalfIsThePageAtOneEnlarged) {
  const fs::path work = TempFolder("scaled-theme");
  WriteText(work / "s.json", R"({"devices": {"p": {"id": "SER1", "name": "Galaxy S21"}},
    "steps": [{"do": "screenshot", "name": "home"}, {"do": "bind", "device": "p"},
              {"do": "status", "device": "p", "code": 19, "text": "Installing the phone app"},
              {"do": "screenshot", "name": "connecting"}]})");
  std::map<std::string, std::unique_ptr<gfx::Bitmap>> shots;
  for (const char* scale : {"1", "1.5"}) {
    const fs::path out = work / (std::string("out-") + scale);
    const ProcessResult r =
        RunHost({"--scenario", (work / "s.json").string(), "--out", out.string(), "--scale", scale}, work);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err.find("no theme drawn"), std::string::npos) << r.err;
    for (const char* shot : {"01-home", "02-connecting"})
      shots[std::string(scale) + shot] = gfx::Bitmap::FromFile((out / (std::string(shot) + ".png")).string());
  }
  const struct {
    const char* shot;
    const char* what;
    int x, y;  // frame pixels at scale 1
  } points[] = {
      {"01-home", "USB mark", 679, 377},
      {"01-home", "ellipse", 560, 300},
      {"01-home", "computer screen", 850, 316},
      {"01-home", "beside the caption", 760, 325},
      {"01-home", "phone screen", 470, 395},
      {"01-home", "computer stand", 850, 404},
      {"01-home", "backup picture", 409, 570},
      {"02-connecting", "phone header", 375, 232},
      {"02-connecting", "computer screen", 705, 226},
      {"02-connecting", "computer stand", 705, 328},
  };
  for (const auto& p : points) {
    SCOPED_TRACE(std::string(p.shot) + ": " + p.what);
    const auto& one = shots[std::string("1") + p.shot];
    const auto& larger = shots[std::string("1.5") + p.shot];
    ASSERT_TRUE(one && larger);
    EXPECT_EQ(larger->Width(), 1680);
    EXPECT_EQ(one->PixelAt(p.x, p.y), larger->PixelAt(p.x * 3 / 2, p.y * 3 / 2));
  }
}

}  // namespace
}  // namespace tarvel::test
