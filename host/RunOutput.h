#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tarvel::host {

struct Screenshot {
  std::filesystem::path file;
  std::string label;    // "3. connected"
  std::string caption;  // the scenario's words for it
};

// The output folder of a run. Everything is written into a temporary folder beside it, which becomes
// the output folder only when the run succeeds (replacing an earlier run's output, OutputFolder.h); a
// failed run's files are kept as "<out>.failed" for inspection and never pass for a run.

class RunOutput {
 public:
  explicit RunOutput(std::filesystem::path out) : out_(std::move(out)) {}
  ~RunOutput();

  bool Prepare(std::string* error);
  std::filesystem::path TranscriptPath() const { return work_ / "transcript.jsonl"; }
  std::filesystem::path NextShotPath(const std::string& name);
  void AddShot(Screenshot shot) { shots_.push_back(std::move(shot)); }
  int ShotCount() const { return static_cast<int>(shots_.size()); }

  // Writes the contact sheet and moves the folder into place.
  bool Commit(const std::string& title, std::string* error);
  // Keeps what was written as "<out>.failed"; returns that folder.
  std::filesystem::path MarkFailed();

  const std::filesystem::path& Out() const { return out_; }
  std::filesystem::path ContactSheetPath() const { return out_ / "contact-sheet.png"; }

 private:
  std::filesystem::path out_;
  std::filesystem::path work_;
  std::vector<Screenshot> shots_;
  bool settled_ = false;
};

// A labelled sheet of all screenshots, in order, as one PNG. False, and no sheet, when a screenshot
// cannot be shown or the sheet would pass its bound; `error` says which.
bool WriteContactSheet(const std::string& title, const std::vector<Screenshot>& shots,
                       const std::filesystem::path& png, std::string* error);

}  // namespace tarvel::host
