// Scenario files, settings and theme images as a hostile user may hand them to the host: each gives a
// clear error or a sound run, never a crash, a hang or a sanitizer report.
#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <sys/stat.h>

#include <functional>
#include <sstream>

#include "HostProcess.h"

namespace tarvel::test {
namespace {

namespace fs = std::filesystem;

// Searches the host's stderr for the words sanitizer reports carry. The exit code is not enough,
// because the undefined-behaviour sanitizer by default prints "runtime error" and lets the program
// go on.
void ExpectNoSanitizerReport(const ProcessResult& r) {
  EXPECT_EQ(r.err.find("Sanitizer"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("runtime error"), std::string::npos) << r.err;
}

// Both arguments are pasted in unescaped: `devices` is the inside of the object and `steps` the
// inside of the list. That lets a case pass in broken JSON, raw bytes or duplicate members.
std::string Scenario(const std::string& devices, const std::string& steps) {
  return R"({"devices": {)" + devices + R"(}, "steps": [)" + steps + "]}";
}

// Each case must end with exit code 1, the file's path and the reason on stderr, and no output
// folder. Several texts sit just past a limit, such as 1001 bytes where 1000 are allowed and 65537
// where 65536 are, so moving a limit means changing both the text and its message.
TEST(HostileInput, ScenarioFilesThatCannotBeReadAreRefusedWithTheReason) {
  const std::string phone = R"("p": {"id": "S1", "name": "Phone"})";
  // `message` is matched as a part of stderr, so the host may print more around it.
  const struct {
    const char* what;
    std::string text;
    const char* message;
  } cases[] = {
      {"200 000 levels deep", std::string(200'000, '[') + std::string(200'000, ']'),
       "nested deeper than 32 levels"},
      {"a field name with a NUL inside", Scenario(phone, R"({"do": "wait", "ms\u0000x": 5})"),
       "a member name holds a NUL character"},
      {"a field given twice", Scenario(phone, R"({"do": "wait", "ms": 5, "ms": 3600001})"),
       "the member \"ms\" appears twice"},
      {"invalid UTF-8", Scenario(phone, "{\"do\": \"wait\", \"ms\": 5, \"note\": \"\xFF\xFE\"}"),
       "Invalid encoding in string."},
      {"a number beyond 64 bits", Scenario(phone, R"({"do": "wait", "ms": 99999999999999999999})"),
       "field \"ms\" must be an integer"},
      {"a number beyond a double", Scenario(phone, R"({"do": "wait", "ms": 1e400})"),
       "Number too big to be stored in double."},
      {"a NUL byte after the scenario",
       Scenario(phone, R"({"do": "wait", "ms": 5})") + std::string(1, '\0') + "{",
       "a NUL character outside a text"},
      {"a text where the steps go", R"({"steps": "wait"})", "field \"steps\" must be a list"},
      {"a caption of a million bytes",
       Scenario(phone,
                R"({"do": "screenshot", "name": "a", "caption": ")" + std::string(1'000'000, 'c') + "\"}"),
       "step 1 (screenshot): field \"caption\" holds 1000000 bytes, more than the 1000 it may hold"},
      {"a title of 1 001 bytes", R"({"title": ")" + std::string(1001, 't') + R"(", "steps": []})",
       "field \"title\" holds 1001 bytes, more than the 1000 it may hold"},
      {"a status text of 65 537 bytes",
       Scenario(phone,
                R"({"do": "status", "device": "p", "code": 2, "text": ")" + std::string(65'537, 'x') + "\"}"),
       "step 1 (status): field \"text\" holds 65537 bytes, more than the 65536 it may hold"},
  };
  // One folder serves all the cases, and bad.json is overwritten each time. An output folder left
  // by one case would therefore also fail the cases after it.
  const fs::path work = TempFolder("hostile-scenarios");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteText(work / "bad.json", c.text);
    const ProcessResult r =
        RunHost({"--scenario", (work / "bad.json").string(), "--out", (work / "out").string()}, work);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find((work / "bad.json").string() + ": "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    ExpectNoSanitizerReport(r);
    EXPECT_FALSE(fs::exists(work / "out"));
  }
}

// Texts that are legal but odd play through, and every transcript line stays valid UTF-8 JSON: a lone
// surrogate in a vendor key reaches the transcript as the bytes the host hands over.
TEST(HostileInput, OddButLegalTextsPlayAndTheTranscriptStaysValidJson) {
  const fs::path work = TempFolder("hostile-texts");
  const std::string longName(20'000, 'n');
  WriteText(
      work / "odd.json",
      Scenario(R"("p": {"id": "S\u0000\u00e4", "vendor": "v\udc00x", "name": ")" + longName + "\"}",
               R"({"do": "bind", "device": "p"}, {"do": "status", "device": "p", "code": 2, "text": "\udc01"},
                        {"do": "wait", "ms": 100})"));
  const ProcessResult r =
      RunHost({"--scenario", (work / "odd.json").string(), "--out", (work / "out").string()}, work);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  ExpectNoSanitizerReport(r);
  std::istringstream transcript(ReadText(work / "out" / "transcript.jsonl"));
  int lines = 0;
  bool vendorSeen = false;
  for (std::string line; std::getline(transcript, line); ++lines) {
    rapidjson::Document d;
    // RapidJSON does not check the encoding unless told to, so without this flag malformed UTF-8
    // would pass. The explicit length makes the whole line count.
    d.Parse<rapidjson::kParseValidateEncodingFlag>(line.c_str(), line.size());
    EXPECT_FALSE(d.HasParseError()) << "line " << lines + 1 << ": " << line.substr(0, 200);
    // EF BF BD is the UTF-8 form of U+FFFD, the replacement character, which stands here where the
    // vendor's lone surrogate was.
    vendorSeen = vendorSeen || line.find("\"vendor\":\"v\xEF\xBF\xBD") != std::string::npos;
  }
  // Guards the loop above, which would check nothing if the transcript were empty.
  EXPECT_GT(lines, 3);
  EXPECT_TRUE(vendorSeen);
}

TEST(HostileInput, SettingsThatDoNotParseStopTheHostWithFileAndReason) {
  const struct {
    const char* what;
    const char* file;
    std::string text;
    const char* message;
  } cases[] = {
      {"url.json 200 000 levels deep", "url.json",
       "{\"a\": " + std::string(200'000, '[') + std::string(200'000, ']') + "}",
       "nested deeper than 64 levels"},
      {"an empty url.json", "url.json", "", "The document is empty."},
      {"url.json as an array", "url.json", "[]", "the settings must be one JSON object of keys"},
      {"UsbDebug.json cut short", "UsbDebug.json", "{\"brand\": {", "Missing a name for object member."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // TempFolder empties the folder of that name first, so a file spoiled by one case does not
    // reach the next.
    const fs::path work = TempFolder("hostile-settings");
    fs::create_directories(work / "settings");
    fs::copy(SourceDir() / "assets/settings", work / "settings", fs::copy_options::recursive);
    // The full settings are copied before one file is overwritten, so the failure can only come
    // from that file.
    WriteText(work / "settings" / c.file, c.text);
    const ProcessResult r =
        RunHost({"--settings", (work / "settings").string(), "--out", (work / "out").string()}, work);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("is unusable: " + (work / "settings" / c.file).string() + ": "), std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    ExpectNoSanitizerReport(r);
  }
}

// Theme images cut short or forged to enormous sizes: the page plays without them, one line each.
TEST(HostileInput, CorruptThemeImagesAreLeftOutWithOneLineEach) {
  const fs::path work = TempFolder("hostile-theme");
  fs::copy(BuildDir() / "assets/theme", work / "theme", fs::copy_options::recursive);
  const std::string phone = ReadText(work / "theme/connect/phone.png");
  // Keeping the first half leaves the start of the PNG intact, so the damage shows only as missing
  // data further on.
  WriteText(work / "theme/connect/phone.png", phone.substr(0, phone.size() / 2));
  // A GIF of 35 bytes whose screen claims 8192 x 8192.
  WriteText(work / "theme/connect/connect-animation.gif",
            std::string("GIF89a\x00\x20\x00\x20\x80\x00\x00\x00\x00\x00\xff\xff\xff"
                        "\x2c\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x4c\x01\x00\x3b",
                        35));
  const ProcessResult r =
      RunHost({"--theme", (work / "theme").string(), "--out", (work / "out").string()}, work);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  ExpectNoSanitizerReport(r);
  for (const char* image : {"phone.png", "connect-animation.gif"}) {
    const std::string line = "image " + (work / "theme/connect" / image).string() + " cannot be decoded: ";
    const std::size_t first = r.err.find(line);
    EXPECT_NE(first, std::string::npos) << r.err;
    // If the first search found nothing, `first` is npos and `first + 1` wraps to 0. This search
    // then fails too, and only the check above reports the problem.
    EXPECT_EQ(r.err.find(line, first + 1), std::string::npos) << image << " is reported more than once";
  }
  // libpng by default prints its own messages to stderr under this name; their absence keeps the
  // report to the host's one line.
  EXPECT_EQ(r.err.find("libpng"), std::string::npos) << r.err;
}

// A settings file, catalogue or scenario that is a link to /dev/zero, a FIFO or a sparse giant stops the
// host at once with the file and the limit; such a theme image is left out with one line.
TEST(HostileInput, FilesThatAreNotRegularOrTooLargeAreRefusedAtOnce) {
  // The old file must go first, since a link cannot be created over an existing name. Reading
  // /dev/zero has no end, so a reader waiting for the end of the file would not stop.
  const auto zero = [](const fs::path& file) {
    fs::remove(file);
    fs::create_symlink("/dev/zero", file);
  };
  const auto fifo = [](const fs::path& file) {
    fs::remove(file);
    // ASSERT_EQ returns from this lambda only, so after a failure the calling test still runs on.
    ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
  };
  // Growing the file to 2 << 30 = 2147483648 bytes takes no written data. The wide type matters,
  // because the value does not fit a 32-bit int.
  const auto sparse = [](const fs::path& file) { fs::resize_file(file, std::uintmax_t{2} << 30); };
  const struct {
    const char* what;
    const char* file;  // inside the copied assets
    // The three lambdas have different types; std::function lets one table hold them all.
    std::function<void(const fs::path&)> spoil;
    int exitCode;
    // Joined directly to the path, so it brings its own ": " or " cannot be read: ".
    const char* message;  // after the file's path
  } cases[] = {
      {"url.json linked to /dev/zero", "settings/url.json", zero, 1,
       ": a character device, not a regular file"},
      {"url.json as a FIFO", "settings/url.json", fifo, 1, ": a FIFO, not a regular file"},
      {"UsbDebug.json of 2 GB", "settings/UsbDebug.json", sparse, 1,
       ": 2147483648 bytes, more than the 4 MiB a settings store may have"},
      {"the catalogue linked to /dev/zero", "locale/en/LC_MESSAGES/Tarvel.mo", zero, 1,
       ": a character device, not a regular file"},
      {"the catalogue of 2 GB", "locale/en/LC_MESSAGES/Tarvel.mo", sparse, 1,
       ": 2147483648 bytes, more than the 16 MiB a catalogue may have"},
      {"the scenario as a FIFO", "s.json", fifo, 1, ": a FIFO, not a regular file"},
      {"the scenario of 2 GB", "s.json", sparse, 1,
       ": 2147483648 bytes, more than the 4 MiB a scenario may have"},
      {"a theme picture linked to /dev/zero", "theme/connect/phone.png", zero, 0,
       " cannot be read: a character device, not a regular file"},
      {"a host image of 2 GB", "theme/common/close-normal.png", sparse, 0,
       " cannot be read: 2147483648 bytes, more than the 16 MiB a theme image may have"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path work = TempFolder("hostile-files");
    fs::copy(SourceDir() / "assets/settings", work / "settings", fs::copy_options::recursive);
    fs::copy(BuildDir() / "assets/locale", work / "locale", fs::copy_options::recursive);
    fs::copy(BuildDir() / "assets/theme", work / "theme", fs::copy_options::recursive);
    fs::copy(SourceDir() / "assets/scenarios/usb.json", work / "s.json");
    // Runs after all the copies, because the spoilers work on files already in place.
    c.spoil(work / c.file);
    const ProcessResult r = RunHost(
        {"--scenario", (work / "s.json").string(), "--settings", (work / "settings").string(), "--locale",
         (work / "locale").string(), "--theme", (work / "theme").string(), "--out", (work / "out").string()},
        work);
    // A host stuck on a FIFO without a writer is ended by the 120-second timeout in RunHost, whose
    // exit code 124 matches neither 0 nor 1.
    EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
    EXPECT_NE(r.err.find((work / c.file).string() + c.message), std::string::npos) << r.err;
    ExpectNoSanitizerReport(r);
    // The output folder exists exactly when the run succeeded, so a spoiled image still gives full
    // output.
    EXPECT_EQ(fs::exists(work / "out"), c.exitCode == 0);
  }
}

// A catalogue that is there but corrupt stops the host as a missing one does, with the file and what
// is wrong, rather than playing the run in English.
TEST(HostileInput, ACorruptCatalogueStopsTheHostLikeAMissingOne) {
  const std::string good = ReadText(BuildDir() / "assets/locale/de/LC_MESSAGES/Tarvel.mo");
  std::string swapped = good;
  // Reverses the four magic bytes and leaves the rest alone, so a reader takes the other numbers
  // in the wrong byte order. An offset of 28 would become 0x1C000000 = 469762048, which is why an
  // offset error is expected and not a bad magic.
  std::swap(swapped[0], swapped[3]);
  std::swap(swapped[1], swapped[2]);
  const struct {
    const char* what;
    std::string bytes;
    const char* reason;
  } cases[] = {
      {"empty", "", "the file is empty"},
      {"cut short", good.substr(0, good.size() / 2), "lies past the end of the file"},
      {"the magic of the other byte order", swapped, "lies past the end of the file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path work = TempFolder("hostile-catalogue");
    fs::copy(BuildDir() / "assets/locale", work / "locale", fs::copy_options::recursive);
    const fs::path mo = work / "locale/de/LC_MESSAGES/Tarvel.mo";
    // Only the German catalogue is replaced, so a fallback to English would still be possible and
    // the exit code shows that it is not taken.
    WriteText(mo, c.bytes);
    const ProcessResult r = RunHost(
        {"--lang", "de", "--locale", (work / "locale").string(), "--out", (work / "out").string()}, work);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(
        r.err.find("tarvel-host: the catalogue for the language \"de\" is unusable: " + mo.string() + ": "),
        std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(work / "out"));
  }
}

}  // namespace
}  // namespace tarvel::test
