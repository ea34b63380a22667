// The connection window's sections at every frame size the reference host accepts, at scale 1 and 1.5,
// in English and German, with the theme the build drew and a USB-debugging catalogue of more entries
// than the bundled one: no control lies outside the window or over another control, no link is cut,
// and no picture or text lies under a control. The DPI scale lives once per process, so each scale and
// language is its own test (and process).

#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "CatalogueObserver.h"
#include "ConnectFixture.h"
#include "basic/ZEVUserDefaults.h"
#include "basic/ZEVUtilityApp.h"
#include "connect/ConnectLayout.h"
#include "connect/DriverSections.h"
#include "connect/SolutionRequests.h"
#include "connect/UsbDebugLayout.h"
#include "connect/UsbDebugSolutions.h"
#include "gfx/Text.h"
#include "gfx/Utf.h"
#include "module/Module.h"
#include "module/Resources.h"
#include "module/ZEVObserver.h"
#include "platform/basic/TempFolder.h"
#include "support/TestAssets.h"
#include "support/TestPaths.h"
#include "view/LinkControl.h"

namespace tarvel::test {
namespace {

// The frames the host is asked to show (at scale 1): its smallest, narrow and low ones, its default
// and a large one. The connection window is the frame less the title band and the device bar.
constexpr gfx::Size kFrames[] = {{920, 640}, {920, 900}, {1000, 640}, {1120, 760}, {1600, 1000}};
constexpr int kAboveConnectWindow = 100;

// The bundled catalogue with its Samsung guide grown to eight entries (a catalogue a user can write).
std::string CatalogueWithEightSamsungEntries() {
  std::ifstream in(SourceDir() / "assets/settings/UsbDebug.json");
  std::stringstream text;
  text << in.rdbuf();
  rapidjson::Document d;
  d.Parse(text.str().c_str());
  rapidjson::Value entries(rapidjson::kObjectType);
  int count = 0;
  for (auto it = d["debug"].MemberBegin(); it != d["debug"].MemberEnd() && count < 8; ++it, ++count) {
    entries.AddMember(rapidjson::Value(it->name, d.GetAllocator()),
                      rapidjson::Value("step", d.GetAllocator()), d.GetAllocator());
  }
  d["brand"]["Samsung"]["debug"] = entries;
  rapidjson::StringBuffer out;
  rapidjson::Writer<rapidjson::StringBuffer> writer(out);
  d.Accept(writer);
  return out.GetString();
}

using Catalogue = CatalogueObserver;

struct Config {
  float scale;
  const char* language;
};

class FrameSizesTest : public ConnectFixture, public ::testing::WithParamInterface<Config> {
 protected:
  void SetUp() override {
    g_dpiScale = GetParam().scale;
    UseRepositorySettings(GetParam().language);
    ConnectFixture::SetUp();
    if (!UseBuiltThemeAt(GetParam().scale)) GTEST_SKIP() << "the build has not drawn the theme";
    // The host's images and fonts at the scale it runs at, as the reference host gives them.
    for (auto& [path, image] : host.Images()) {
      themeImages_.push_back(LoadBuiltThemeImage(path, GetParam().scale));
      ASSERT_NE(themeImages_.back(), nullptr) << path;
      image = themeImages_.back().get();
    }
    host.SetFontScale(GetParam().scale);
    folder_.Write("UsbDebug.json", CatalogueWithEightSamsungEntries());
    store_ = std::make_unique<ZEVUserDefaults>("UsbDebug", (folder_.Path() / "UsbDebug.json").string());
    catalogue_ = std::make_unique<Catalogue>(store_.get());
    info.SetVendorKey("04e8");
  }
  void TearDown() override {
    if (window != nullptr) window->Detach(catalogue_.get());
    ConnectFixture::TearDown();
  }

  int S(int length) const { return static_cast<int>(static_cast<float>(length) * GetParam().scale); }

  // What is wrong in the section shown now, or nothing.
  std::vector<std::string> Problems(const std::string& where) {
    std::vector<std::string> problems;
    const auto say = [&](const std::string& what) { problems.push_back(where + ": " + what); };
    const gfx::Rect client = window->GetClientRect();
    struct Shown {
      int id;
      gfx::Rect rect;
    };
    std::vector<Shown> shown;
    for (win::WindowHandle child : win::GetChildWindows(window->Handle())) {
      if (!win::IsWindowVisible(child)) continue;
      shown.push_back({win::GetDlgCtrlID(child), win::GetWindowRelativeRect(child)});
    }
    const auto name = [](const Shown& s) { return "control " + std::to_string(s.id); };
    const auto text = [](const gfx::Rect& r) {
      return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.width) + " x " +
             std::to_string(r.height) + ")";
    };
    for (std::size_t i = 0; i < shown.size(); ++i) {
      if (shown[i].rect.IsEmpty()) say(name(shown[i]) + " is shown with no size");
      if (!client.Contains(shown[i].rect)) say(name(shown[i]) + " leaves the window: " + text(shown[i].rect));
      for (std::size_t j = i + 1; j < shown.size(); ++j) {
        if (shown[i].rect.Intersects(shown[j].rect))
          say(name(shown[i]) + " " + text(shown[i].rect) + " lies over " + name(shown[j]) + " " +
              text(shown[j].rect));
      }
      if (auto* link = dynamic_cast<view::LinkControl*>(win::FromHandle(Child(shown[i].id)))) {
        if (shown[i].rect.height < link->GetIdealHeight(shown[i].rect.width)) say(name(shown[i]) + " is cut");
      }
    }
    // Pictures and texts the window draws, against the controls over them, the step labels and each
    // other (the status bar lies in the screenshot's band only in name).
    const gfx::Rect labels = LabelBand();
    const auto drawnItems = Drawn();
    for (std::size_t i = 0; i < drawnItems.size(); ++i) {
      for (std::size_t j = i + 1; j < drawnItems.size(); ++j) {
        if (drawnItems[i].second.Intersects(drawnItems[j].second))
          say(drawnItems[i].first + " " + text(drawnItems[i].second) + " lies over " + drawnItems[j].first +
              " " + text(drawnItems[j].second));
      }
    }
    for (const auto& [what, drawn] : drawnItems) {
      if (!client.Contains(drawn)) say(what + " leaves the window: " + text(drawn));
      if (drawn.Intersects(labels))
        say(what + " " + text(drawn) + " lies over the step labels " + text(labels));
      for (const Shown& s : shown) {
        if (drawn.Intersects(s.rect))
          say(what + " " + text(drawn) + " lies under " + name(s) + " " + text(s.rect));
      }
    }
    return problems;
  }

  gfx::Size ImageSize(const char* path) {
    const gfx::Bitmap* image = host.Images()[path];
    return image != nullptr ? image->GetSize() : gfx::Size{};
  }

  // What the current section draws itself, by name.
  std::vector<std::pair<std::string, gfx::Rect>> Drawn() {
    std::vector<std::pair<std::string, gfx::Rect>> drawn;
    const gfx::Size client = window->GetClientRect().GetSize();
    const ConnectMetrics& m = ConnectMetrics::Get();
    const gfx::Rect bar = window->StatusBarRect();
    if (!bar.IsEmpty()) drawn.emplace_back("the status bar", bar);
    switch (window->Section()) {
      case UsbDebugging:
        for (const GuidePicture& picture : window->CurrentGuidePage().pictures)
          drawn.emplace_back("a guide picture", picture.dest);
        break;
      case Authorize: {
        const AuthorizeLayout layout = LayoutAuthorize(
            client, ImageSize("connect\\connect-process-enable.png").height,
            ImageSize("connect\\debug\\debug-sucessed.png"),
            ImageSize("connect\\debug\\allow-mtp-access.png"),
            win::GetWindowRelativeRect(Child(ConnectWindow::kMainButtonId)), window->AuthorizeTextHeight());
        drawn.emplace_back("the first prompt", layout.pictures[0]);
        drawn.emplace_back("the second prompt", layout.pictures[1]);
        drawn.emplace_back("the Authorize text", gfx::Rect{layout.text.x, layout.text.y, layout.text.width,
                                                           window->AuthorizeTextHeight()});
        break;
      }
      case DriverInstalling:
      case DriverInstallFailed: {
        const gfx::Size animation = ImageSize("connect\\downloading-driver.gif");
        drawn.emplace_back("the installation picture", InstallPicture(m, animation));
        const gfx::Rect shot = window->WarningScreenshotRect();
        drawn.emplace_back("the warning screenshot", shot);
        const gfx::Font font(S(17), gfx::FontWeight::Bold);
        drawn.emplace_back("the hint", HintBox(DriverMetrics::Get(), client, shot, &font,
                                               Translate("If a window like below is poped up during the "
                                                         "driver's installation process, please select "
                                                         "\"Install this driver software anyway\"")));
        break;
      }
      default: break;
    }
    return drawn;
  }

  // The band of the step labels, which the section's own texts keep clear of.
  gfx::Rect LabelBand() {
    const gfx::Size icon = ImageSize("connect\\connect-process-enable.png");
    const StepHeaderLayout header =
        LayoutStepHeader(ConnectMetrics::Get(), window->GetClientRect().GetSize(), icon, 0);
    const gfx::Font font(S(17), gfx::FontWeight::Bold);
    int height = 0;
    for (const char* label : {"1.Detect Device", "2.Connect Device", "3.Device Ready"})
      height = std::max(height, gfx::MeasureText(Translate(label), font).Ceil().height);
    return gfx::Rect{0, header.labelTop, window->GetClientRect().width, height};
  }

  std::vector<std::unique_ptr<gfx::Bitmap>> themeImages_;
  TempFolder folder_;
  std::unique_ptr<ZEVUserDefaults> store_;
  std::unique_ptr<Catalogue> catalogue_;
};

TEST_P(FrameSizesTest, EverySectionHoldsTogetherAtEveryFrameSize) {
  CreateWindow(win::Rect{0, 0, S(1600), S(900)});
  window->Attach(catalogue_.get());
  struct Section {
    const char* name;
    std::int32_t code;
  };
  const Section sections[] = {{"Connecting", 1},        {"UsbDebugging", 2},     {"Authorize", 18},
                              {"DriverDownloading", 9}, {"DriverInstalling", 5}, {"DriverInstallFailed", 14},
                              {"ConnectFailed", 17}};
  std::vector<std::string> problems;
  for (const gfx::Size size : kFrames) {
    window->MoveWindow(win::Rect{0, 0, S(size.width), S(size.height - kAboveConnectWindow)});
    for (const Section& section : sections) {
      Status(section.code, [&](CommandRequest& r) {
        if (section.code == 9) {
          r.totalBytes = 1000;
          r.doneBytes = 995;
        }
      });
      Pump();
      const std::string where =
          std::to_string(size.width) + " x " + std::to_string(size.height) + ", " + section.name;
      for (std::string& p : Problems(where)) problems.push_back(std::move(p));
      if (section.code == 2) Status(17);  // the guide is entered again at the next size
    }
  }
  std::string all;
  for (const std::string& p : problems) all += p + "\n";
  EXPECT_TRUE(problems.empty()) << problems.size() << " problems:\n" << all;
}

INSTANTIATE_TEST_SUITE_P(ScalesAndLanguages, FrameSizesTest,
                         ::testing::Values(Config{1.0f, "en"}, Config{1.0f, "de"}, Config{1.5f, "en"},
                                           Config{1.5f, "de"}),
                         [](const ::testing::TestParamInfo<Config>& param) {
                           return std::string(param.param.scale == 1.0f ? "Scale1_" : "Scale1_5_") +
                                  param.param.language;
                         });

}  // namespace
}  // namespace tarvel::test
