#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tarvel::host {

// A folder that tarvel-host writes into holds a manifest of the files it wrote there. The host replaces
// or adds to a folder only when the manifest lists everything in it, and removes nothing but the files
// it lists: a folder of a person's own files is never touched, whatever their names.
inline constexpr const char* kManifestName = "tarvel-manifest.txt";

// What a folder is to the host.
struct OutputFolderState {
  enum class Kind { Missing, Empty, Output, Foreign } kind = Kind::Missing;
  std::vector<std::string> files;  // an output's files as its manifest lists them
  std::string problem;             // why a foreign folder is not the host's, naming the folder
};

OutputFolderState InspectOutputFolder(const std::filesystem::path& dir);

// Lists these files (names inside `dir`) as the host's.
bool WriteManifest(const std::filesystem::path& dir, const std::vector<std::string>& files,
                   std::string* error);
// Lists every file in `dir`, a folder only the host writes into (its temporary work folder).
bool WriteManifestOfAll(const std::filesystem::path& dir, std::string* error);

// Removes a missing, empty or output folder: the listed files, the manifest, then the folder, which
// must be empty by then. Anything else in it (found first, or put there meanwhile) stays, and so does
// the folder; the error says why.
bool RemoveOutputFolder(const std::filesystem::path& dir, std::string* error);

// A folder the host writes into directly (the interactive mode), its manifest kept up to date: each
// file is listed before it is written, so even a run ended from outside leaves a folder of the host's.
class ListedFolder {
 public:
  // Refuses a foreign folder; makes a missing one; keeps an earlier output's files listed.
  bool Open(const std::filesystem::path& dir, std::string* error);
  bool Add(const std::string& name, std::string* error);
  const std::filesystem::path& Dir() const { return dir_; }

 private:
  std::filesystem::path dir_;
  std::vector<std::string> files_;
};

}  // namespace tarvel::host
