// tarvel-host: the reference host of the device page. See docs/host.md.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "AssetPaths.h"
#include "HostSession.h"
#include "Interactive.h"
#include "ModuleLoader.h"
#include "Options.h"
#include "OutputFolder.h"
#include "RunOutput.h"
#include "Scenario.h"
#include "ScenarioRunner.h"
#include "basic/ZEVUserDefaults.h"
#include "basic/ZEVUtilityApp.h"
#include "i18n/Translations.h"
#include "win/ContainedFailure.h"
#include "win/RunLoop.h"

namespace fs = std::filesystem;
using namespace tarvel::host;

namespace {

// Answers 1, so that callers can return the result straight on as the exit code.
int Fail(const std::string& message) {
  std::fprintf(stderr, "tarvel-host: %s\n", message.c_str());
  return 1;
}

fs::path LocaleDir(const HostOptions& options, const AssetPaths& paths) {
  return options.locale.empty() ? paths.locale : fs::path(options.locale);
}

// "de, en", or "none".
std::string LanguageList(const fs::path& localeDir) {
  std::string list;
  for (const std::string& lang : LanguagesIn(localeDir)) list += (list.empty() ? "" : ", ") + lang;
  return list.empty() ? "none" : list;
}

// Points the platform at the theme, settings and catalogue folders; an error text when one is missing.
std::optional<std::string> UseAssets(const HostOptions& options, const AssetPaths& paths) {
  const fs::path theme = options.theme.empty() ? paths.theme : fs::path(options.theme);
  const fs::path settings = options.settings.empty() ? paths.settings : fs::path(options.settings);
  const fs::path locale = LocaleDir(options, paths);
  // With an error code these checks answer false where they would otherwise throw, so a path that
  // cannot be examined is reported like a missing one.
  std::error_code ec;
  if (!fs::is_directory(theme, ec)) return "no theme folder at " + theme.string();
  if (!fs::exists(settings / "url.json", ec))
    return "no url.json in the settings folder " + settings.string();
  // For "de" this is <locale>/de/LC_MESSAGES/Tarvel.mo. It is checked by hand so that the message
  // can list the languages that do exist.
  const fs::path catalogue = locale / options.lang / "LC_MESSAGES" / "Tarvel.mo";
  if (!fs::exists(catalogue, ec))
    return "no catalogue for the language \"" + options.lang + "\" (" + catalogue.string() +
           "); the languages there are: " + LanguageList(locale);
  // The checks for missing files all stand above this first setter, so a run refused by them has
  // changed nothing in the platform.
  ZEVUtilityApp::SetProductThemesDir(fs::absolute(ThemeForScale(theme, options.scale)).string());
  // Set before the loop below asks for the stores, so that their load errors are about this
  // folder.
  ZEVUserDefaults::SetSettingsFolder(fs::absolute(settings).string());
  // A store that does not parse would leave the module on its defaults: a host refuses to start with it.
  for (const char* store : {"url", "UsbDebug"}) {
    const std::string& error = ZEVUserDefaults::GetUserDefaults(store)->LoadError();
    if (!error.empty()) return "the settings store \"" + std::string(store) + "\" is unusable: " + error;
  }
  Translations::SetCatalogueFolder(fs::absolute(locale).string());
  Translations::SetLanguage(options.lang);
  // A catalogue that cannot be used would play the run in English: refused like a missing one.
  if (const std::string problem = Translations::CatalogueProblem(); !problem.empty())
    return "the catalogue for the language \"" + options.lang + "\" is unusable: " + problem;
  return std::nullopt;
}

// The first failure the window system contained while the run played (a message handler or task that
// threw), with the step it came in: the page it leaves is half-built, so the run has failed.
class ContainedFailureWatch {
 public:
  // The listener holds this object and the bus by reference: the bus must outlive the watch, and
  // the watch cannot be copied.
  explicit ContainedFailureWatch(const HostBus& bus) {
    win::SetContainedFailureListener([this, &bus](const std::string& what) {
      // A later failure does not replace the first one. The step is read here, at the moment of
      // the failure, because the bus has moved on by the time the text is asked for.
      if (!failure_.empty()) return;
      failure_ = what;
      step_ = bus.Step();
    });
  }
  // An empty listener takes the old one out, which would otherwise still point at this object.
  ~ContainedFailureWatch() { win::SetContainedFailureListener({}); }
  ContainedFailureWatch(const ContainedFailureWatch&) = delete;
  ContainedFailureWatch& operator=(const ContainedFailureWatch&) = delete;

  // "<file>: step 3 (click): window message 0x1 failed: std::bad_alloc"; empty when nothing failed.
  std::string Failure(const Scenario& scenario) const {
    if (failure_.empty()) return {};
    // Looks up the verb for the message. A number that no step of the scenario carries falls
    // through to the text about the page's start.
    for (const Step& step : scenario.steps) {
      if (step.number == step_)
        return scenario.file + ": step " + std::to_string(step_) + " (" + step.verb + "): " + failure_;
    }
    return scenario.file + ": while the page started: " + failure_;
  }

 private:
  std::string failure_;
  int step_ = 0;
};

// Loads the scenario, prepares the output folder, opens the transcript, starts the session, plays
// the steps and commits the output, in that order. From the session's start on, each failure calls
// MarkFailed and names the folder it returns, so the user can look at what was written so far.
int PlayScenario(const HostOptions& options, const AssetPaths& paths, RegisterFunction registerModule) {
  const std::string file =
      options.scenario.empty() ? (paths.scenarios / "usb.json").string() : options.scenario;
  auto loaded = LoadScenario(file);
  if (auto* problem = std::get_if<std::string>(&loaded)) return Fail(*problem);
  Scenario& scenario = std::get<Scenario>(loaded);
  // A scenario without a title takes its file's name: "scenarios/usb.json" becomes "usb".
  if (scenario.title.empty()) scenario.title = fs::path(file).stem().string();

  // Without an output option the same name picks the folder, such as tarvel-output/usb.
  const fs::path out =
      options.out.empty() ? fs::path("tarvel-output") / fs::path(file).stem() : fs::path(options.out);
  RunOutput output(out);
  std::string error;
  if (!output.Prepare(&error)) return Fail(error);
  Transcript transcript;
  if (!transcript.Open(output.TranscriptPath().string()))
    return Fail("cannot write " + output.TranscriptPath().string());

  // The clock is chosen before the session is created, so that the session runs on virtual time
  // from its beginning.
  win::RunLoop::Get().UseVirtualClock();
  HostSession session(transcript, options.scale);
  for (const std::string& missing : session.Bus().LoadHostImages()) {
    std::fprintf(stderr, "tarvel-host: warning: theme image %s is missing\n", missing.c_str());
  }
  // Created before Start, so that failures while the page starts are seen too, and after the
  // session, so that it is destroyed first and never outlives the bus it refers to.
  const ContainedFailureWatch watch(session.Bus());
  if (!session.Start(registerModule, &error)) {
    return Fail(error + "; partial output in " + output.MarkFailed().string());
  }
  // A scenario opens no browser: the addresses the module opens go into the transcript instead.
  ZEVUtilityApp::SetUrlOpener([&session](const std::string& url) {
    session.Bus().OpenedUrl(url);
    return true;
  });
  ScenarioRunner runner(scenario, session, output, transcript);
  const bool played = runner.Run();
  // The opener refers to the local session, so it is taken out before the session goes out of
  // scope.
  ZEVUtilityApp::SetUrlOpener({});
  const std::string contained = watch.Failure(scenario);
  // Closed here and not left to the destructor: buffered data may fail to reach the disk only at
  // the close, and that must still count against the run.
  const bool transcribed = transcript.Close();
  if (!played || !contained.empty() || !transcribed) {
    // One reason is reported, in this order: the runner's error, the contained failure, the
    // transcript. A step that fails while the disk is also full is reported as the failed step.
    const std::string why = !played              ? runner.Error()
                            : !contained.empty() ? contained
                                                 : transcript.WriteError();
    const fs::path failed = output.MarkFailed();
    return Fail(why + "\ntarvel-host: the run failed; its partial output is in " + failed.string());
  }
  // Comes after the transcript is closed and the run has passed its checks, so a failed run is
  // never committed.
  if (!output.Commit(scenario.title, &error)) {
    return Fail(error + "\ntarvel-host: the run failed; its partial output is in " +
                output.MarkFailed().string());
  }
  const fs::path dir = output.Out();
  std::printf("tarvel-host: played %s (%zu steps, %lld records)\n", file.c_str(), scenario.steps.size(),
              static_cast<long long>(transcript.Count()));
  // The folder with the separator of the system at its end (out/ on Linux, out\ on Windows).
  std::printf("  screenshots:   %s (%d PNG files)\n", (dir / "").string().c_str(), output.ShotCount());
  std::printf("  contact sheet: %s\n", output.ContactSheetPath().string().c_str());
  std::printf("  transcript:    %s\n", (dir / "transcript.jsonl").string().c_str());
  return 0;
}

// Runs the module on the real clock for a user at the desktop. Unlike a scenario run it writes
// straight into the output folder, with no commit at the end.
int Interactive(const HostOptions& options, RegisterFunction registerModule) {
  const fs::path out =
      options.out.empty() ? fs::path("tarvel-output") / "interactive" : fs::path(options.out);
  ListedFolder folder;
  std::string error;
  // The second call is skipped when the first fails, so the error text belongs to the call that
  // failed.
  if (!folder.Open(out, &error) || !folder.Add("transcript.jsonl", &error)) return Fail(error);
  Transcript transcript;
  if (!transcript.Open((out / "transcript.jsonl").string())) return Fail("cannot write into " + out.string());
  win::RunLoop::Get().UseRealClock();
  HostSession session(transcript, options.scale);
  session.Bus().LoadHostImages();
  if (!session.Start(registerModule, &error)) return Fail(error);
  const int code = RunInteractive(session, folder);
  // A transcript that could not be written whole turns even a successful session into exit code 1.
  if (!transcript.Close()) return Fail(transcript.WriteError());
  return code;
}

}  // namespace

// Parses the options, points the platform at its assets, loads the module and hands its register
// function to one of the two ways to run. Each stage returns at once on an error, so the later
// ones can rely on what the earlier ones set up.
int main(int argc, char** argv) {
  const auto parsed = ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (const auto* problem = std::get_if<std::string>(&parsed)) return Fail(*problem);
  const HostOptions& options = std::get<HostOptions>(parsed);
  const AssetPaths paths = FindAssets(ExecutableDir());
  // Answered before the assets are checked, so the help still prints when the theme or the
  // settings are missing. The languages come from the locale option's folder when one is given.
  if (options.help) {
    std::fputs(UsageText().c_str(), stdout);
    const fs::path locale = LocaleDir(options, paths);
    std::printf("\nLanguages (%s): %s\n", locale.string().c_str(), LanguageList(locale).c_str());
    return 0;
  }
  if (auto problem = UseAssets(options, paths)) return Fail(*problem);
  std::string error;
  // Loaded after UseAssets, so that theme, settings and language are already in place when the
  // module's code first runs.
  RegisterFunction registerModule = LoadModule(paths.module, &error);
  if (registerModule == nullptr) return Fail(error);
  return options.interactive ? Interactive(options, registerModule)
                             : PlayScenario(options, paths, registerModule);
}
