// A bad scenario stops the run with a message naming the file, the step and the problem, a non-zero
// exit, and no output folder passed off as a run.
#include <gtest/gtest.h>

#include "HostProcess.h"

namespace tarvel::test {
namespace {

namespace fs = std::filesystem;

// One row of the table below. The text in json goes between the brackets of "steps", so it may
// hold several objects parted by commas. The message is looked for as a part of the error output,
// so it may stop early, as the one for the bad file name does.
struct BadScenario {
  const char* what;
  const char* json;
  const char* message;  // expected in the error, after the file name
};

// A member without outer braces, to be joined into a larger object. It declares "p" alone, which
// is why a step that names "q" meets an unknown device.
const char* const kDevices = R"("devices": {"p": {"id": "SERIAL1", "name": "Phone"}})";

// Joins the text as it stands, with no parsing or escaping, so a step with a missing field or a
// wrong type reaches the host just as the case wrote it.
std::string WithSteps(const std::string& steps) {
  return std::string("{") + kDevices + R"(, "steps": [)" + steps + "]}";
}

TEST(ScenarioErrors, EachProblemIsNamedWithItsStep) {
  // Steps count from 1. The first two cases put a valid bind in front, so the message must say
  // step 2, which a count from 0 or a fixed number would miss. Limits are tried right at the edge:
  // code 24 against a highest of 23, and height 639 against 640 with a width that is large enough.
  const BadScenario cases[] = {
      {"unknown command", R"({"do": "bind", "device": "p"}, {"do": "explode"})",
       "step 2 (explode): unknown command \"explode\""},
      {"missing field", R"({"do": "bind", "device": "p"}, {"do": "status", "device": "p"})",
       "step 2 (status): missing field \"code\""},
      {"bad value", R"({"do": "status", "device": "p", "code": 24})",
       "step 1 (status): field \"code\" must be from 0 to 23, got 24"},
      {"a frame below the smallest", R"({"do": "resize", "width": 760, "height": 560})",
       "step 1 (resize): the frame must be at least 920 x 640 (at scale 1), got 760 x 560"},
      {"a frame one pixel too low", R"({"do": "resize", "width": 1200, "height": 639})",
       "step 1 (resize): the frame must be at least 920 x 640 (at scale 1), got 1200 x 639"},
      {"a link click without its control", R"({"do": "click", "link": 0})",
       "step 1 (click): \"link\" goes with the \"id\" of a link control"},
      {"wrong type", R"({"do": "wait", "ms": "soon"})", "step 1 (wait): field \"ms\" must be an integer"},
      {"unknown field", R"({"do": "wait", "ms": 5, "seconds": 1})",
       "step 1 (wait): unknown field \"seconds\""},
      {"unknown device", R"({"do": "bind", "device": "q"})",
       "step 1 (bind): no device \"q\" under \"devices\""},
      {"no verb", R"({"device": "p"})", "step 1: missing field \"do\""},
      {"text with the wrong code", R"({"do": "status", "device": "p", "code": 3, "copyText": "x"})",
       "step 1 (status): \"copyText\" goes with code 14"},
      {"bad file name", R"({"do": "screenshot", "name": "../up"})",
       "step 1 (screenshot): field \"name\" may hold only"},
      {"click without target", R"({"do": "click"})",
       "step 1 (click): a click needs \"id\", \"device\" or \"at\""},
      {"click in an unknown place", R"({"do": "click", "id": 5000, "in": "panel"})",
       "step 1 (click): field \"in\" must be \"frame\", \"connect\", \"bar\" or \"dialog\""},
      {"expect with nothing", R"({"do": "expect"})",
       "step 1 (expect): an expect step needs \"records\", \"absent\", \"dialog\", \"clipboard\" or "
       "\"windows\""},
      {"expect a window without a name", R"({"do": "expect", "windows": [{"shown": true}]})",
       "step 1 (expect), window 1: give \"id\" or \"device\""},
      {"expect a window without a state", R"({"do": "expect", "windows": [{"id": 6002}]})",
       "step 1 (expect), window 1: give \"shown\", \"enabled\" or \"selected\""},
      {"expect a selected control", R"({"do": "expect", "windows": [{"id": 6002, "selected": true}]})",
       "step 1 (expect), window 1: \"selected\" goes with \"device\""},
      {"expect a window state that is no flag",
       R"({"do": "expect", "windows": [{"device": "p", "shown": 1}]})",
       "step 1 (expect), window 1: field \"shown\" must be true or false"},
      {"expect a record without a name", R"({"do": "expect", "records": [{"from": "module"}]})",
       "step 1 (expect): field \"records\", record 1: a record needs its \"name\" (a text)"},
      {"expect from nobody", R"({"do": "expect", "absent": [{"name": "X", "from": "phone"}]})",
       "step 1 (expect): field \"absent\", record 1: a record's \"from\" must be \"module\" or \"host\""},
  };
  const fs::path work = TempFolder("errors");
  // Every case writes the same bad.json and names the same output folder. A case that left a
  // folder behind would therefore make the cases after it fail too; the trace tells which one was
  // first.
  for (const BadScenario& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path file = work / "bad.json";
    WriteText(file, WithSteps(c.json));
    const fs::path out = work / "out";
    const ProcessResult r = RunHost({"--scenario", file.string(), "--out", out.string()}, work);
    EXPECT_NE(r.exitCode, 0);
    // The whole path, a colon and the message must stand together, so a message printed without
    // its file does not pass.
    EXPECT_NE(r.err.find(file.string() + ": " + c.message), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(out));
    // Not even a failed run is kept: these scenarios are refused before there is any output to put
    // aside, also where a valid step comes first. A step that fails while running does leave this
    // folder, as a later test shows.
    EXPECT_FALSE(fs::exists(work / "out.failed"));
  }
}

TEST(ScenarioErrors, FileProblemsAreNamed) {
  const fs::path work = TempFolder("file-errors");
  // The first text breaks off on its second line: two spaces, the brace, "do", the colon, a space,
  // "wait" and a space fill columns 1 to 16, so the quote that opens "ms" stands at column 17,
  // where a comma was due. The others are valid JSON of the wrong shape, and an empty list of
  // steps is told apart from a missing one.
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"{\"steps\": [\n  {\"do\": \"wait\" \"ms\": 1}]}", "not valid JSON at line 2, column 17"},
      {"[]", "the scenario must be a JSON object"},
      {"{\"steps\": []}", "the scenario has no steps"},
      {"{\"title\": \"t\"}", "missing field \"steps\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    WriteText(work / "bad.json", c.text);
    const ProcessResult r =
        RunHost({"--scenario", (work / "bad.json").string(), "--out", (work / "out").string()}, work);
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.err.find("bad.json: " + std::string(c.message)), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(work / "out"));
  }
  // This file is never written, so the error comes from opening it and not from its content.
  const ProcessResult missing = RunHost({"--scenario", (work / "none.json").string()}, work);
  EXPECT_NE(missing.exitCode, 0);
  EXPECT_NE(missing.err.find("none.json: cannot read the scenario file"), std::string::npos) << missing.err;
}

// A step that cannot be done while running (a window that is not there) fails the run: the output
// folder is not made, and what was written is kept apart as "<out>.failed".
TEST(ScenarioErrors, AFailedRunLeavesNoOutputFolder) {
  const fs::path work = TempFolder("run-fails");
  // The middle step is well formed and fails only once the frame is searched for 4242. The
  // screenshots around it show how far the run came: the first must exist, the last must not.
  WriteText(work / "s.json", WithSteps(R"({"do": "screenshot", "name": "first"}, {"do": "click", "id": 4242},
                                          {"do": "screenshot", "name": "never"})"));
  // An earlier run's output stays untouched.
  WriteText(work / "earlier.json", WithSteps(R"({"do": "wait", "ms": 5})"));
  // This run has to succeed before the failing one, since it makes the folder that must survive.
  // ASSERT ends the test here otherwise, as the comparison below would mean nothing.
  ASSERT_EQ(RunHost({"--scenario", (work / "earlier.json").string(), "--out", (work / "out").string()}, work)
                .exitCode,
            0);
  // Read before the failing run starts, so that the later comparison sees any change to the
  // transcript.
  const std::string earlier = ReadText(work / "out" / "transcript.jsonl");
  const ProcessResult r =
      RunHost({"--scenario", (work / "s.json").string(), "--out", (work / "out").string()}, work);
  EXPECT_NE(r.exitCode, 0);
  EXPECT_NE(r.err.find("s.json: step 2 (click): no window with id 4242 in the frame"), std::string::npos)
      << r.err;
  EXPECT_EQ(ReadText(work / "out" / "transcript.jsonl"), earlier);
  EXPECT_TRUE(fs::exists(work / "out.failed" / "01-first.png"));
  EXPECT_FALSE(fs::exists(work / "out.failed" / "02-never.png"));
  EXPECT_FALSE(fs::exists(work / "out.failed" / "contact-sheet.png"));

  // A folder that is not an earlier output is never replaced.
  fs::create_directories(work / "mine");
  WriteText(work / "mine" / "notes.txt", "keep");
  // The scenario would fail at its second step in any case, so the exit code alone proves little
  // here. The message shows that the folder was the reason.
  const ProcessResult mine =
      RunHost({"--scenario", (work / "s.json").string(), "--out", (work / "mine").string()}, work);
  EXPECT_NE(mine.exitCode, 0);
  EXPECT_NE(mine.err.find("is not an output folder of tarvel-host"), std::string::npos) << mine.err;
  EXPECT_EQ(ReadText(work / "mine" / "notes.txt"), "keep");

  // Nor is a "<out>.failed" that a failed run did not write.
  fs::create_directories(work / "other.failed");
  WriteText(work / "other.failed" / "notes.txt", "keep");
  // The folder "other" does not exist, so only the place for the failed output is taken. The old
  // note must stay and the new screenshot must not be mixed in with it.
  const ProcessResult other =
      RunHost({"--scenario", (work / "s.json").string(), "--out", (work / "other").string()}, work);
  EXPECT_NE(other.exitCode, 0);
  EXPECT_EQ(ReadText(work / "other.failed" / "notes.txt"), "keep");
  EXPECT_FALSE(fs::exists(work / "other.failed" / "01-first.png"));
}

TEST(HostOptions, HelpAndBadOptions) {
  const fs::path work = TempFolder("options");
  // Asking for help counts as success, and the text is looked for in the standard output, while
  // errors are looked for in the error output.
  const ProcessResult help = RunHost({"--help"}, work);
  EXPECT_EQ(help.exitCode, 0);
  for (const char* option :
       {"--scenario", "--out", "--scale", "--lang", "--theme", "--settings", "--interactive"}) {
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
  }
  // The cases part problems that lie close together: a value out of range (9 with a highest of 3)
  // from a value left out, and text that is no language name from a well-formed name, "xx", that
  // has no catalogue.
  const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"--scale", "9"}, "--scale: expected a number from 0.5 to 3, got 9"},
      {{"--scale"}, "--scale needs a value"},
      {{"--lang", "../de"}, "--lang: not a language name"},
      {{"--lang", "xx"}, "no catalogue for the language \"xx\""},
      {{"--theme", "/nonexistent-theme"}, "no theme folder at /nonexistent-theme"},
      {{"--frobnicate"}, "unknown option --frobnicate"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    const ProcessResult r = RunHost(c.args, work);
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
  // None of the runs above passes --out, so neither the help nor a refused option may leave a
  // folder of this name.
  EXPECT_FALSE(fs::exists(work / "tarvel-output"));

  // Must come before the run, which is meant to find no display even on a desktop machine. It
  // changes this test process itself, so tests that run later in the same process have no DISPLAY
  // either.
  unsetenv("DISPLAY");
  const ProcessResult noDisplay = RunHost({"--interactive", "--out", (work / "ia").string()}, work);
  EXPECT_NE(noDisplay.exitCode, 0);
  EXPECT_NE(noDisplay.err.find("--interactive needs an X11 display"), std::string::npos) << noDisplay.err;
}

}  // namespace
}  // namespace tarvel::test
