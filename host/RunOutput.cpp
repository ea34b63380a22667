#include "RunOutput.h"

#include <cstdio>
#include <cstdlib>
#include <random>
#include <system_error>

#include "OutputFolder.h"

namespace tarvel::host {

namespace fs = std::filesystem;

namespace {

// Moves the work folder into place: over nothing, an empty folder or an earlier output of the host.
bool Replace(const fs::path& from, const fs::path& to, std::string* error) {
  std::string problem;
  if (!WriteManifestOfAll(from, &problem) || !RemoveOutputFolder(to, &problem)) {
    *error = problem;
    return false;
  }
  std::error_code ec;
  fs::rename(from, to, ec);
  if (ec) {
    *error = "cannot move the output to " + to.string() + ": " + ec.message();
    return false;
  }
  return true;
}

}  // namespace

RunOutput::~RunOutput() {
  if (!settled_ && !work_.empty()) MarkFailed();
}

bool RunOutput::Prepare(std::string* error) {
  std::error_code ec;
  out_ = fs::absolute(out_, ec).lexically_normal();
  if (out_.filename().empty()) out_ = out_.parent_path();
  // Checked before the run as well as after it, so no run is spent on an output it may not write.
  const OutputFolderState state = InspectOutputFolder(out_);
  if (state.kind == OutputFolderState::Kind::Foreign) {
    *error = state.problem + "; not replacing it";
    return false;
  }
  fs::create_directories(out_.parent_path(), ec);
  // A new folder of a random name: create_directory makes it only when nothing of that name is there.
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "%08x", static_cast<unsigned>(random()));
    const fs::path work = out_.parent_path() / ("." + out_.filename().string() + ".partial-" + suffix);
    if (fs::create_directory(work, ec)) {
      work_ = work;
      return true;
    }
    if (ec) break;
  }
  *error = "cannot create a folder beside " + out_.string();
  return false;
}

fs::path RunOutput::NextShotPath(const std::string& name) {
  char number[16];
  std::snprintf(number, sizeof number, "%02d-", ShotCount() + 1);
  return work_ / (number + name + ".png");
}

bool RunOutput::Commit(const std::string& title, std::string* error) {
  std::vector<Screenshot> shots = shots_;
  if (!WriteContactSheet(title, shots, work_ / "contact-sheet.png", error)) return false;
  if (!Replace(work_, out_, error)) return false;
  settled_ = true;
  return true;
}

fs::path RunOutput::MarkFailed() {
  settled_ = true;
  const fs::path failed = out_.string() + ".failed";
  // Only an earlier failed run is replaced; anything else there stays, and so does the work folder.
  std::string problem;
  if (!Replace(work_, failed, &problem)) return work_;
  return failed;
}

}  // namespace tarvel::host
