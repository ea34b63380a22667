// The default run (no arguments but the output folder) plays the bundled USB scenario: one PNG per
// screenshot step, the contact sheet, and a transcript of every record in both directions.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <map>
#include <set>

#include "HostProcess.h"
#include "gfx/Bitmap.h"
#include "module/Commands.h"

namespace tarvel::test {
namespace {

namespace fs = std::filesystem;

std::vector<rapidjson::Document> ReadTranscript(const fs::path& file) {
  std::vector<rapidjson::Document> lines;
  std::istringstream in(ReadText(file));
  for (std::string line; std::getline(in, line);) {
    rapidjson::Document d;
    d.Parse(line.c_str());
    EXPECT_FALSE(d.HasParseError()) << line;
    if (!d.HasParseError()) lines.push_back(std::move(d));
  }
  return lines;
}

class DefaultRun : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    work_ = TempFolder("default").string();
    // Run from another folder than the build tree: the host finds its module and assets itself.
    result_ = RunHost({"--out", (fs::path(work_) / "out").string()}, work_);
  }
  static fs::path Out() { return fs::path(work_) / "out"; }
  static std::vector<const rapidjson::Document*> Named(const std::vector<rapidjson::Document>& lines,
                                                       const char* from, const char* name) {
    std::vector<const rapidjson::Document*> found;
    for (const auto& d : lines) {
      if (d.HasMember("kind")) continue;  // a registration
      if (std::string(d["from"].GetString()) == from && std::string(d["name"].GetString()) == name)
        found.push_back(&d);
    }
    return found;
  }

  static inline std::string work_;
  static inline ProcessResult result_;
};

TEST_F(DefaultRun, SaysWhereItsOutputIs) {
  ASSERT_EQ(result_.exitCode, 0) << result_.err;
  for (const char* item : {"screenshots:", "contact sheet:", "transcript:"}) {
    EXPECT_NE(result_.out.find(item), std::string::npos) << result_.out;
  }
  EXPECT_NE(result_.out.find((Out() / "contact-sheet.png").string()), std::string::npos) << result_.out;
  EXPECT_NE(result_.out.find("usb.json"), std::string::npos);
}

TEST_F(DefaultRun, WritesEveryScreenshotAndALargerContactSheet) {
  ASSERT_EQ(result_.exitCode, 0) << result_.err;
  const char* const shots[] = {"01-start",     "02-detecting",  "03-usb-debugging",
                               "04-authorize", "05-connecting", "06-connected"};
  for (const char* shot : shots) {
    auto image = gfx::Bitmap::FromFile((Out() / (std::string(shot) + ".png")).string());
    ASSERT_NE(image, nullptr) << shot;
    EXPECT_EQ(image->Width(), 1120);
    EXPECT_EQ(image->Height(), 760);
  }
  auto sheet = gfx::Bitmap::FromFile((Out() / "contact-sheet.png").string());
  ASSERT_NE(sheet, nullptr);
  EXPECT_GT(sheet->Width(), 3 * 480);
  EXPECT_GT(sheet->Height(), 2 * 326);
  // No temporary folder is left beside the output.
  for (const auto& entry : fs::directory_iterator(work_)) {
    EXPECT_EQ(entry.path().filename().string().find(".partial"), std::string::npos) << entry.path();
  }
}

TEST_F(DefaultRun, TranscriptHoldsBothDirectionsWithTheirFields) {
  ASSERT_EQ(result_.exitCode, 0) << result_.err;
  const auto lines = ReadTranscript(Out() / "transcript.jsonl");
  ASSERT_GT(lines.size(), 40u);

  // The 20 registrations come first, in their order, each with the host's registration value.
  ASSERT_GE(lines.size(), command::kRegisteredCount);
  for (std::size_t i = 0; i < command::kRegisteredCount; ++i) {
    EXPECT_STREQ(lines[i]["name"].GetString(), command::kRegistered[i]);
    EXPECT_EQ(lines[i]["kind"].GetInt(), 1);
    EXPECT_TRUE(lines[i].HasMember("registrationValue"));
  }
  // The host shows the panel in its frame and gets the panel back.
  const auto shows = Named(lines, "host", command::kShowWindow);
  ASSERT_EQ(shows.size(), 1u);
  EXPECT_EQ((*shows[0])["show"].GetInt(), 5);
  EXPECT_EQ((*shows[0])["rect"]["top"].GetInt(), 40);
  ASSERT_EQ(Named(lines, "module", command::kShowWindow).size(), 1u);
  EXPECT_TRUE((*Named(lines, "module", command::kShowWindow)[0])["panel"].IsUint64());
  EXPECT_EQ(Named(lines, "host", command::kChangeSize).size(), 1u);

  // Look-ups are answered: the DPI scale and fonts at their sizes.
  const auto dpi = Named(lines, "module", command::kGetDpiScalePercent);
  ASSERT_EQ(dpi.size(), 1u);
  EXPECT_EQ((*dpi[0])["answer"].GetDouble(), 1.0);
  bool sawFont = false;
  for (const auto* font : Named(lines, "module", command::kGetFont)) {
    if (std::string((*font)["key"].GetString()) == "font:17:bold") {
      EXPECT_STREQ((*font)["answer"].GetString(), "Liberation Sans 17 px bold");
      sawFont = true;
    }
  }
  EXPECT_TRUE(sawFont);

  // The phone is bound: the device block's texts and the module's binding record, decoded.
  const auto binds = Named(lines, "host", command::kUpdateDeviceInfo);
  ASSERT_EQ(binds.size(), 1u);
  EXPECT_STREQ((*binds[0])["device"]["id"].GetString(), "R58N30ABCDE");
  EXPECT_STREQ((*binds[0])["device"]["name"].GetString(), "Galaxy S21");
  const auto bound = Named(lines, "module", command::kBindingDevice);
  ASSERT_EQ(bound.size(), 1u);
  EXPECT_STREQ((*bound[0])["deviceId"].GetString(), "R58N30ABCDE");

  // Statuses carry their texts and the entry's key; status 19 makes the module ask for the app.
  const auto statuses = Named(lines, "host", command::kSwitchConnect);
  ASSERT_EQ(statuses.size(), 7u);
  EXPECT_EQ((*statuses[0])["status"].GetInt(), 1);
  EXPECT_STREQ((*statuses[0])["text"].GetString(), "Detecting the phone...");
  EXPECT_EQ((*statuses[0])["deviceKey"].GetUint64(), (*bound[0])["deviceKey"].GetUint64());
  const auto app = Named(lines, "module", command::kUsbConnectToApp);
  ASSERT_EQ(app.size(), 1u);
  EXPECT_STREQ((*app[0])["deviceId"].GetString(), "R58N30ABCDE");
  EXPECT_GT((*app[0])["seq"].GetInt(), (*statuses[4])["seq"].GetInt());

  // The feature sections are decoded with their labels and icons.
  const auto scans = Named(lines, "module", command::kStartScan);
  ASSERT_FALSE(scans.empty());
  const auto& sections = (*scans[0])["sections"];
  ASSERT_EQ(sections.Size(), 13u);
  EXPECT_STREQ(sections[0]["label"].GetString(), "Home");
  EXPECT_STREQ(sections[0]["icon"].GetString(), "common\\section\\section-home.png");
  EXPECT_EQ(sections[2]["parent"].GetInt(), 2);
  EXPECT_EQ(Named(lines, "module", command::kShowManager).size(), 1u);

  // Every line has its sequence number, in order, and the step it happened in.
  for (std::size_t i = 0; i < lines.size(); ++i)
    EXPECT_EQ(lines[i]["seq"].GetInt64(), static_cast<std::int64_t>(i + 1));
  EXPECT_EQ((*statuses[0])["step"].GetInt(), 4);
}

// The German catalogue and a DPI factor reach the module: fonts are scaled, the frame grows.
TEST(HostRun, ScaleAndLanguage) {
  const fs::path work = TempFolder("scale");
  WriteText(work / "s.json", R"({"steps": [{"do": "screenshot", "name": "page"}]})");
  const ProcessResult r = RunHost({"--scenario", (work / "s.json").string(), "--out", (work / "out").string(),
                                   "--scale", "1.5", "--lang", "de"},
                                  work);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::string transcript = ReadText(work / "out" / "transcript.jsonl");
  EXPECT_NE(transcript.find(R"("key":"font:16:bold","answer":"Liberation Sans 24 px bold")"),
            std::string::npos);
  EXPECT_NE(transcript.find(R"("answer":1.5)"), std::string::npos);
  auto page = gfx::Bitmap::FromFile((work / "out" / "01-page.png").string());
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->Width(), 1680);
  // The feature labels come translated.
  EXPECT_EQ(transcript.find(R"("label":"Home")"), std::string::npos);
}

struct BundledCase {
  const char* name;
  int screenshots;
};

// Plays each bundled scenario into a folder of `work`: it ends well (its expect steps held) and
// writes its screenshots and the contact sheet.
void PlayBundled(const fs::path& work, std::initializer_list<BundledCase> cases) {
  for (const BundledCase& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path out = work / c.name;
    const ProcessResult r = RunHost(
        {"--scenario", (SourceDir() / "assets" / "scenarios" / (std::string(c.name) + ".json")).string(),
         "--out", out.string()},
        work);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    int pngs = 0;
    for (const auto& entry : fs::directory_iterator(out)) pngs += entry.path().extension() == ".png";
    EXPECT_EQ(pngs, c.screenshots + 1);  // and the contact sheet
  }
}

// Every bundled scenario plays to its end, modal dialogs included (the Wi-Fi scenario photographs and
// closes its dialog from inside the dialog's loop).
TEST(BundledScenarios, EachPlaysToTheEnd) {
  const fs::path work = TempFolder("bundled");
  PlayBundled(work, {{"usb", 6},
                     {"two-phones", 8},
                     {"many-phones", 7},
                     {"wifi", 7},
                     {"mtp-notice", 5},
                     {"permission-guide", 4}});
  // The Wi-Fi code reached the open dialog: the host's record was sent by the step after the click,
  // and the dialog's Close button (a step inside its loop) ended it.
  const std::string wifi = ReadText(work / "wifi" / "transcript.jsonl");
  EXPECT_NE(
      wifi.find(
          R"("step":5,"from":"host","name":"LIBTARVEL_COMMAND_PRESS_WIFI_BUTTON","address":"192.168.1.20","number":5012)"),
      std::string::npos);
  EXPECT_NE(wifi.find(R"("step":2,"from":"module","name":"LIBTARVEL_COMMAND_PRESS_WIFI_BUTTON")"),
            std::string::npos);
}

// The driver and checklist scenarios: downloads, Copy with the clipboard checked, the checklist's links
// (their addresses in the transcript, the Wi-Fi link's dialog).
TEST(BundledScenarios, DriverAndChecklistScenariosPlayToTheEnd) {
  const fs::path work = TempFolder("bundled-driver");
  PlayBundled(work, {{"driver", 7}, {"driver-stopped", 5}, {"failed", 9}});
}

// The permission scenarios: their expect steps check every record their captions claim, and the
// privacy link's address reaches the transcript instead of a browser.
TEST(BundledScenarios, PermissionScenariosPlayToTheEnd) {
  const fs::path work = TempFolder("bundled-permissions");
  PlayBundled(work, {{"permissions-granted", 1},
                     {"permissions-one-by-one", 3},
                     {"permissions-account", 2},
                     {"permissions-ok-in-flight", 3},
                     {"permissions-links", 3},
                     {"permissions-load", 1},
                     {"permissions-second-check", 2},
                     {"permissions-reply-length", 2},
                     {"permissions-granted-while-open", 3},
                     {"permission-guide-closes", 3},
                     {"dialogs-follow-their-page", 4}});
  const std::string links = ReadText(work / "permissions-links" / "transcript.jsonl");
  EXPECT_NE(links.find(R"("from":"desktop","name":"OPEN_URL","url":"https://example.com/privacy")"),
            std::string::npos);
}

// Every bundled scenario, by file name: each plays in German at 1.5 as well (the plays above are in
// English at 1). Its expect steps name dialogs by text key, links by anchor and sizes at scale 1.
const char* const kBundled[] = {"dialogs-follow-their-page",
                                "driver",
                                "driver-stopped",
                                "failed",
                                "many-phones",
                                "mtp-notice",
                                "permission-guide",
                                "permission-guide-closes",
                                "permissions-account",
                                "permissions-granted",
                                "permissions-granted-while-open",
                                "permissions-links",
                                "permissions-load",
                                "permissions-ok-in-flight",
                                "permissions-one-by-one",
                                "permissions-reply-length",
                                "permissions-second-check",
                                "two-phones",
                                "usb",
                                "usb-guide",
                                "wifi"};

TEST(BundledScenarios, TheListHoldsEveryBundledScenario) {
  std::set<std::string> files;
  for (const auto& entry : fs::directory_iterator(SourceDir() / "assets" / "scenarios")) {
    if (entry.path().extension() == ".json") files.insert(entry.path().stem().string());
  }
  EXPECT_EQ(files, std::set<std::string>(std::begin(kBundled), std::end(kBundled)));
}

class BundledInGerman : public ::testing::TestWithParam<const char*> {};

TEST_P(BundledInGerman, PlaysToTheEndAtScaleOneAndAHalf) {
  const fs::path work = TempFolder(std::string("bundled-de-") + GetParam());
  const ProcessResult r = RunHost(
      {"--scenario", (SourceDir() / "assets" / "scenarios" / (std::string(GetParam()) + ".json")).string(),
       "--out", (work / "out").string(), "--lang", "de", "--scale", "1.5"},
      work);
  EXPECT_EQ(r.exitCode, 0) << r.err;
}

INSTANTIATE_TEST_SUITE_P(Each, BundledInGerman, ::testing::ValuesIn(kBundled),
                         [](const ::testing::TestParamInfo<const char*>& param) {
                           std::string name = param.param;
                           for (char& c : name) c = c == '-' ? '_' : c;
                           return name;
                         });

}  // namespace
}  // namespace tarvel::test
