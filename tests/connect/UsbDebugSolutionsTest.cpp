// The USB-debugging solution catalogue over a settings store of the test's own.

#include "connect/UsbDebugSolutions.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "basic/ZEVUserDefaults.h"
#include "basic/ZEVUtilityApp.h"
#include "gfx/Bitmap.h"
#include "gfx/Canvas.h"
#include "gfx/Surface.h"
#include "i18n/Translations.h"
#include "platform/basic/TempFolder.h"
#include "support/TestAssets.h"

namespace tarvel::test {
namespace {

// Checks how UsbDebugSolutions turns a settings document into solutions, entries, screenshots and
// captions. The fixture writes these settings and two small PNG files into a temporary folder, and
// the cases look up solutions by vendor key through "vid" or directly by brand name. A brand's
// "debug" keys lead to the steps in the top-level "debug", whose "sample" names lead to bitmaps
// and to the captions under "image". Member order is part of the data: "second" stands before
// "first", so sorting by key would be noticed.
constexpr const char* kSettings = R"({
  "brand": {
    "Acme": {"logo": "acme.png", "debug": {"second": "v2", "first": "v1", "hidden": "v3"}},
    "Empty": {"logo": "", "debug": {}},
    "NoLogo": {"debug": {"first": "x"}},
    "More": {"logo": "", "debug": {"first": "general"}}
  },
  "debug": {
    "first": {"name": "First step", "sample": ["b.png", "a.png", "missing.png"]},
    "second": {"name": "Second step", "sample": ["a.png"]},
    "hidden": {"name": ""}
  },
  "image": {
    "b.png": [{"start": 5, "end": 90, "title": "Tap b"}, {"start": 100, "title": "Then c"}, {"end": 7}],
    "a.png": [{"start": 0, "end": 200, "title": "Tap a"}],
    "missing.png": [{"start": 1, "end": 2, "title": "Kept"}]
  },
  "vid": {"04e8": "Acme", "acme": "Acme", "bad": 7}
})";

class UsbDebugSolutionsTest : public ::testing::Test {
 protected:
  // The settings file has to be on disk before the store is constructed, since IsLoaded is
  // asserted straight afterwards.
  void SetUp() override {
    // The two sizes differ so that a test can tell from a bitmap which file was loaded.
    WriteImage("connect/debug/a.png", {40, 30});
    WriteImage("connect/debug/b.png", {20, 10});
    folder.Write("settings/UsbDebug.json", kSettings);
    ZEVUtilityApp::SetProductThemesDir((folder.Path() / "theme").string());
    store =
        std::make_unique<ZEVUserDefaults>("UsbDebug", (folder.Path() / "settings/UsbDebug.json").string());
    ASSERT_TRUE(store->IsLoaded());
  }
  // The theme directory is set through a static call and outlives the fixture, so without this
  // reset later tests would inherit this test's path.
  void TearDown() override { ZEVUtilityApp::SetProductThemesDir(""); }

  // Takes a path relative to the theme folder and creates its parent folders first. A failed
  // ASSERT_TRUE here leaves only this helper; the calling test carries on with the failure
  // recorded.
  void WriteImage(const std::string& relative, gfx::Size size) {
    gfx::Surface surface(size);
    gfx::Canvas(surface).Clear(gfx::Colour::FromArgb(0xFF336699));
    const std::filesystem::path file = folder.Path() / "theme" / relative;
    std::filesystem::create_directories(file.parent_path());
    ASSERT_TRUE(surface.WritePng(file.string()));
  }

  TempFolder folder;
  // Catalogues get this as a raw pointer and are locals of the test bodies, so they are gone
  // before the store is destroyed.
  std::unique_ptr<ZEVUserDefaults> store;
};

TEST_F(UsbDebugSolutionsTest, BrandNamesInStoredOrder) {
  UsbDebugSolutions catalogue(store.get());
  // Alphabetical order would put "More" before "NoLogo", so this list fails if the names are ever
  // sorted.
  EXPECT_EQ(catalogue.GetBrandNames(), (BrandList{u"Acme", u"Empty", u"NoLogo", u"More"}));
  EXPECT_TRUE(UsbDebugSolutions(nullptr).GetBrandNames().empty());
}

TEST_F(UsbDebugSolutionsTest, VendorKeyInVidGivesTheNamedSolutionAnyOtherGivesMore) {
  UsbDebugSolutions catalogue(store.get());
  const struct {
    // A std::string with an explicit length can hold the embedded NUL of the last case. All six
    // characters must count: a lookup that stopped at the NUL would see "acme" and return Acme
    // instead of More.
    std::string key;
    std::u16string solution;
  } cases[] = {
      {"04e8", u"Acme"},
      {"acme", u"Acme"},
      {"ACME", u"More"},
      {"", u"More"},
      {"04e", u"More"},
      {"bad", u"More"},
      {std::string("acme\0x", 6), u"More"},
  };
  // Matching is exact, so a different case ("ACME") or a mere prefix ("04e") falls back to More,
  // as does "bad", whose stored value is a number instead of a brand name.
  for (const auto& c : cases) {
    const auto solution = catalogue.GetSolutionForVendorKey(c.key);
    ASSERT_NE(solution, nullptr) << c.key;
    EXPECT_EQ(solution->name, c.solution) << c.key;
  }
  // Compares the pointers, not the contents: both ways of looking up must end at the same object.
  EXPECT_EQ(catalogue.GetSolutionForVendorKey("04e8"), catalogue.GetSolutionByName(u"Acme"));
  EXPECT_EQ(catalogue.GetSolutionForVendorKey("zzzz"), catalogue.GetSolutionByName(u"More"));
}

TEST_F(UsbDebugSolutionsTest, EntriesImagesAndCaptionsFollowTheStoredOrder) {
  UsbDebugSolutions catalogue(store.get());
  const auto acme = catalogue.GetSolutionByName(u"Acme");
  EXPECT_EQ(acme->name, u"Acme");
  EXPECT_EQ(acme->logo, u"acme.png");
  // No acme.png was written to the theme folder, so the file name is kept while the image stays
  // null.
  EXPECT_EQ(acme->logoImage, nullptr);
  ASSERT_EQ(acme->entries.size(), 3u);
  // An entry joins two places: key and value come from the brand's own "debug" object, the name
  // from the top-level "debug" member with the same key.
  const ImageSolution& second = *acme->entries[0];
  EXPECT_EQ(second.key, u"second");
  EXPECT_EQ(second.value, u"v2");
  EXPECT_EQ(second.name, u"Second step");
  const ImageSolution& first = *acme->entries[1];
  EXPECT_EQ(first.key, u"first");
  ASSERT_EQ(first.images.size(), 3u);
  EXPECT_EQ(first.images[0]->fileName, u"b.png");
  ASSERT_NE(first.images[0]->bitmap, nullptr);
  EXPECT_EQ(first.images[0]->bitmap->GetSize(), (gfx::Size{20, 10}));
  EXPECT_EQ(first.images[1]->fileName, u"a.png");
  EXPECT_EQ(first.images[1]->bitmap->GetSize(), (gfx::Size{40, 30}));
  // A screenshot that fails to load keeps its captions.
  EXPECT_EQ(first.images[2]->bitmap, nullptr);
  ASSERT_EQ(first.images[2]->captions.size(), 1u);
  EXPECT_EQ(first.images[2]->captions[0].text, u"Kept");

  const auto& captions = first.images[0]->captions;
  // Every object in the stored list gives a caption, even the last one, which has only an "end".
  ASSERT_EQ(captions.size(), 3u);
  EXPECT_EQ(captions[0].text, u"Tap b");
  EXPECT_EQ(captions[0].start, 5);
  EXPECT_EQ(captions[0].end, 90);
  EXPECT_EQ(captions[1].text, u"Then c");
  EXPECT_EQ(captions[1].end, 0);     // a missing integer reads as 0
  EXPECT_EQ(captions[2].text, u"");  // a missing title reads as empty
  EXPECT_EQ(captions[2].start, 0);

  // An empty name does not drop the entry from the list.
  const ImageSolution& hidden = *acme->entries[2];
  EXPECT_EQ(hidden.name, u"");
  EXPECT_TRUE(hidden.images.empty());  // no "sample": no images
}

TEST_F(UsbDebugSolutionsTest, SameNameTwiceGivesTheSameObjectBuiltOnce) {
  UsbDebugSolutions catalogue(store.get());
  const auto once = catalogue.GetSolutionByName(u"Acme");
  // Screenshots removed after the first request are not looked for again.
  std::filesystem::remove_all(folder.Path() / "theme");
  const auto twice = catalogue.GetSolutionByName(u"Acme");
  EXPECT_EQ(once, twice);
  // With the files gone, a rebuilt solution would have a null bitmap here.
  EXPECT_NE(twice->entries[0]->images[0]->bitmap, nullptr);
}

TEST_F(UsbDebugSolutionsTest, SolutionsWithoutEntriesOrOutsideTheBrandList) {
  UsbDebugSolutions catalogue(store.get());
  const struct {
    std::u16string name;
    std::u16string logo;
    std::size_t entries;
  } cases[] = {
      {u"Empty", u"", 0},    // an empty "debug" object
      {u"NoLogo", u"", 1},   // an absent "logo" reads as empty
      {u"Unknown", u"", 0},  // not a member of "brand"
      {u"", u"", 0},
  };
  for (const auto& c : cases) {
    const auto solution = catalogue.GetSolutionByName(c.name);
    // An unknown name gives a solution that carries the requested name, not null.
    ASSERT_NE(solution, nullptr);
    EXPECT_EQ(solution->name, c.name);
    EXPECT_EQ(solution->logo, c.logo);
    EXPECT_EQ(solution->entries.size(), c.entries);
  }
  // "More" missing from the settings, or no settings at all: a "More" without entries.
  UsbDebugSolutions empty(nullptr);
  EXPECT_EQ(empty.GetSolutionForVendorKey("04e8")->name, u"More");
  EXPECT_TRUE(empty.GetSolutionForVendorKey("04e8")->entries.empty());
}

TEST_F(UsbDebugSolutionsTest, ValuesOfTheWrongTypeReadAsAbsent) {
  folder.Write("settings/Odd.json", R"({
    "brand": {"A": {"logo": 3, "debug": {"e": 1, "f": "x"}}, "B": {"debug": []}, "C": 5},
    "debug": {"e": {"name": 4, "sample": [1, "a.png", null]}, "f": {"name": "F", "sample": "a.png"}},
    "image": {"a.png": [3, {"start": "1", "end": 2.5, "title": ["t"]}]},
    "vid": []
  })");
  ZEVUserDefaults odd("UsbDebug", (folder.Path() / "settings/Odd.json").string());
  UsbDebugSolutions catalogue(&odd);
  // "C" is a number, yet it is still listed, because the names are the member keys whatever their
  // values are.
  EXPECT_EQ(catalogue.GetBrandNames(), (BrandList{u"A", u"B", u"C"}));
  const auto a = catalogue.GetSolutionByName(u"A");
  EXPECT_EQ(a->logo, u"");
  ASSERT_EQ(a->entries.size(), 2u);
  // The value 1 is not a string, so the entry stays and its value reads as empty.
  EXPECT_EQ(a->entries[0]->value, u"");
  EXPECT_EQ(a->entries[0]->name, u"");
  ASSERT_EQ(a->entries[0]->images.size(), 1u);  // only the string of "sample"
  // The bare 3 in the list is skipped and the object is kept. Its fields then fall back one by
  // one: "1" is a string and 2.5 is no integer, so both read as 0.
  ASSERT_EQ(a->entries[0]->images[0]->captions.size(), 1u);
  const ImageCaption& caption = a->entries[0]->images[0]->captions[0];
  EXPECT_EQ(caption.text, u"");
  EXPECT_EQ(caption.start, 0);
  EXPECT_EQ(caption.end, 0);
  // A "sample" that is a plain string is not taken as a list of one.
  EXPECT_TRUE(a->entries[1]->images.empty());
  EXPECT_TRUE(catalogue.GetSolutionByName(u"B")->entries.empty());
  EXPECT_TRUE(catalogue.GetSolutionByName(u"C")->entries.empty());
  EXPECT_EQ(catalogue.GetSolutionForVendorKey("x")->name, u"More");
}

TEST_F(UsbDebugSolutionsTest, ScreenshotNamesCannotLeaveTheThemeFolder) {
  WriteImage("outside.png", {8, 8});  // theme/outside.png: inside the theme, outside connect/debug
  // Lands beside the theme folder, where three steps up from connect/debug lead. Since the file
  // exists, a null bitmap for "../../../escaped.png" is not just a missing file.
  WriteImage("../escaped.png", {8, 8});
  folder.Write("settings/Paths.json", R"({
    "brand": {"P": {"logo": "", "debug": {"e": ""}}},
    "debug": {"e": {"name": "E", "sample": ["..\\..\\outside.png", "../../../escaped.png", "/etc/passwd",
                                           "..\\..\\..\\escaped.png"]}}
  })");
  ZEVUserDefaults paths("UsbDebug", (folder.Path() / "settings/Paths.json").string());
  UsbDebugSolutions catalogue(&paths);
  const auto solution = catalogue.GetSolutionByName(u"P");
  ASSERT_EQ(solution->entries.size(), 1u);
  // Refused names still give image objects, one for each "sample" string; only their bitmaps are
  // null.
  ASSERT_EQ(solution->entries[0]->images.size(), 4u);
  for (const auto& image : solution->entries[0]->images)
    EXPECT_EQ(image->bitmap, nullptr) << image->fileName.size();
}

TEST_F(UsbDebugSolutionsTest, CaptionTitlesAreTranslated) {
  UseRepositorySettings("de");
  ZEVUserDefaults repository("UsbDebug", (ZEVUserDefaults::SettingsFolder() + "/UsbDebug.json"));
  UsbDebugSolutions catalogue(&repository);
  const auto samsung = catalogue.GetSolutionForVendorKey("04e8");
  // These checks guard the [0] indexing below, as the data comes from the repository's settings
  // and not from kSettings.
  ASSERT_FALSE(samsung->entries.empty());
  ASSERT_FALSE(samsung->entries[0]->images.empty());
  ASSERT_FALSE(samsung->entries[0]->images[0]->captions.empty());
  // Compares against the English title instead of a German wording, so translations may be
  // reworded. It proves something only while the stored first caption has exactly this text.
  EXPECT_NE(samsung->entries[0]->images[0]->captions[0].text, u"Open Settings and tap \"About phone\"");
  // Names stay untranslated: the window translates them for its switches.
  EXPECT_EQ(samsung->entries[0]->name, u"Developer options");
  // The language is also set through a static call, so it is put back for the tests that follow.
  Translations::SetLanguage("en");
}

}  // namespace
}  // namespace tarvel::test
