#include "RunOutput.h"

#include <cstdio>
#include <cstdlib>
#include <system_error>

namespace tarvel::host {

namespace fs = std::filesystem;

bool IsEarlierOutput(const fs::path& dir) {
  std::error_code ec;
  return fs::is_directory(dir, ec) && fs::exists(dir / "transcript.jsonl", ec);
}

namespace {

// An empty folder (one made by `mktemp -d`, say) is a fine place for the output.
bool IsEmptyFolder(const fs::path& dir) {
  std::error_code ec;
  return fs::is_directory(dir, ec) && fs::is_empty(dir, ec) && !ec;
}

bool Replace(const fs::path& from, const fs::path& to, std::string* error) {
  std::error_code ec;
  if (IsEmptyFolder(to)) {
    fs::remove(to, ec);  // only an empty folder: anything written there meanwhile makes this fail
  } else if (fs::exists(to, ec)) {
    if (!IsEarlierOutput(to)) {
      *error = to.string() + " exists and is not an output folder of tarvel-host; not replacing it";
      return false;
    }
    fs::remove_all(to, ec);
  }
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
  if (fs::exists(out_, ec) && !IsEarlierOutput(out_) && !IsEmptyFolder(out_)) {
    *error = out_.string() + " exists and is not an output folder of tarvel-host; not replacing it";
    return false;
  }
  fs::create_directories(out_.parent_path(), ec);
  std::string pattern = (out_.parent_path() / ("." + out_.filename().string() + ".partial-XXXXXX")).string();
  if (mkdtemp(pattern.data()) == nullptr) {
    *error = "cannot create a folder beside " + out_.string();
    return false;
  }
  work_ = pattern;
  return true;
}

fs::path RunOutput::NextShotPath(const std::string& name) {
  char number[16];
  std::snprintf(number, sizeof number, "%02d-", ShotCount() + 1);
  return work_ / (number + name + ".png");
}

bool RunOutput::Commit(const std::string& title, std::string* error) {
  std::vector<Screenshot> shots = shots_;
  if (!WriteContactSheet(title, shots, work_ / "contact-sheet.png")) {
    *error = "cannot write the contact sheet";
    return false;
  }
  if (!Replace(work_, out_, error)) return false;
  settled_ = true;
  return true;
}

fs::path RunOutput::MarkFailed() {
  settled_ = true;
  const fs::path failed = out_.string() + ".failed";
  std::error_code ec;
  if (fs::exists(failed, ec)) {
    // Only an earlier failed run is replaced; anything else there stays, and so does the work folder.
    if (!IsEarlierOutput(failed)) return work_;
    fs::remove_all(failed, ec);
  }
  fs::rename(work_, failed, ec);
  return ec ? work_ : failed;
}

}  // namespace tarvel::host
