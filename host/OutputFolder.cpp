/*
 * Decides whether a folder may be written into or removed by comparing what is on disk with the
 * manifest inside it. InspectOutputFolder makes that judgement without changing anything;
 * RemoveOutputFolder and ListedFolder::Open both start from it and stop when the folder is
 * Foreign. ReadManifest and WriteManifest must agree on the format: the header line, then one
 * plain name a line. Links are examined as links and not followed.
 */
#include "OutputFolder.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <system_error>

#include "basic/InputFile.h"

namespace tarvel::host {

namespace fs = std::filesystem;

namespace {

// The first line of every manifest: a file that merely has the manifest's name lists nothing.
constexpr const char* kManifestHeader = "tarvel-host output files, one name a line";
// How many of a foreign folder's entries a refusal names.
constexpr std::size_t kNamesShown = 5;

// A plain name inside the folder: no path, nothing that leads out of it.
bool IsPlainName(const std::string& name) {
  // The manifest's own name is no entry, as it is handled apart from the files it lists. The
  // length 4 is passed because the set holds a NUL, where a C string would end.
  return !name.empty() && name != "." && name != ".." && name != kManifestName &&
         name.find_first_of(std::string("/\\\0\r", 4)) == std::string::npos;
}

bool IsRegularFile(const fs::path& file) {
  // symlink_status does not follow a link, so a link to a regular file answers false, as does a
  // name that is not there.
  std::error_code ec;
  return fs::symlink_status(file, ec).type() == fs::file_type::regular;
}

// The names a manifest lists, or nothing when the file is not a manifest of the host.
std::optional<std::vector<std::string>> ReadManifest(const fs::path& file) {
  if (!IsRegularFile(file)) return std::nullopt;  // a link is not the host's
  const InputFile read = ReadInputFile(file.string(), InputKind::OutputManifest);
  if (!read.Read()) return std::nullopt;
  std::istringstream in(read.bytes);
  std::string line;
  if (!std::getline(in, line) || line != kManifestHeader) return std::nullopt;
  std::vector<std::string> names;
  while (std::getline(in, line)) {
    // One unfit line voids the whole manifest instead of being skipped, so a list with "../notes"
    // in it never reaches RemoveOutputFolder. An empty line voids it too.
    if (!IsPlainName(line)) return std::nullopt;
    names.push_back(line);
  }
  return names;
}

// Seven names come out as the first five, separated by commas, and " and 2 more".
std::string Shown(const std::vector<std::string>& names) {
  std::string list;
  for (std::size_t i = 0; i < std::min(names.size(), kNamesShown); ++i) {
    list += (i == 0 ? "" : ", ") + names[i];
  }
  if (names.size() > kNamesShown) list += " and " + std::to_string(names.size() - kNamesShown) + " more";
  return list;
}

OutputFolderState Foreign(std::string problem) {
  return {OutputFolderState::Kind::Foreign, {}, std::move(problem)};
}

}  // namespace

OutputFolderState InspectOutputFolder(const fs::path& dir) {
  std::error_code ec;
  const fs::file_status status = fs::symlink_status(dir, ec);
  if (status.type() == fs::file_type::not_found) return {OutputFolderState::Kind::Missing, {}, {}};
  if (status.type() != fs::file_type::directory) {
    return Foreign(dir.string() + " is not a folder (" +
                   (status.type() == fs::file_type::symlink ? "a symbolic link" : "a file") + ")");
  }
  std::vector<std::string> entries;
  // With `ec` the iterator reports a failure instead of throwing; the loop then ends, and the test
  // below tells that from the normal end.
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    entries.push_back(it->path().filename().string());
  }
  if (ec) return Foreign("cannot read the folder " + dir.string() + ": " + ec.message());
  if (entries.empty()) return {OutputFolderState::Kind::Empty, {}, {}};
  const auto listed = ReadManifest(dir / kManifestName);
  if (!listed) {
    return Foreign(dir.string() + " is not an output folder of tarvel-host (it has no " + kManifestName +
                   " of the host)");
  }
  const std::set<std::string> ours(listed->begin(), listed->end());
  std::vector<std::string> others;
  for (const std::string& name : entries) {
    if (name == kManifestName) continue;
    // A listed name counts only while it is a regular file: a folder or link now under it makes
    // the whole folder foreign. A listed file that has since gone is no obstacle.
    if (ours.count(name) == 0 || !IsRegularFile(dir / name)) {
      others.push_back(fs::is_directory(fs::symlink_status(dir / name, ec)) ? name + "/" : name);
    }
  }
  if (!others.empty()) {
    std::sort(others.begin(), others.end());
    return Foreign(dir.string() + " is not an output folder of tarvel-host: it holds files the host did " +
                   "not write (" + Shown(others) + ")");
  }
  return {OutputFolderState::Kind::Output, *listed, {}};
}

bool WriteManifest(const fs::path& dir, const std::vector<std::string>& files, std::string* error) {
  const fs::path file = dir / kManifestName;
  std::ostringstream text;
  text << kManifestHeader << '\n';
  for (const std::string& name : files) {
    // WriteManifestOfAll passes the manifest's own name when the folder already has one. It is
    // dropped here, since ReadManifest would refuse the whole file over it.
    if (IsPlainName(name)) text << name << '\n';
  }
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text.str();
    // Flushed before the test, so a failed write shows now and not when the stream closes after
    // the answer.
    out.flush();
    if (out) return true;
  }
  *error = "cannot write " + file.string();
  return false;
}

bool WriteManifestOfAll(const fs::path& dir, std::string* error) {
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    names.push_back(it->path().filename().string());
  }
  if (ec) {
    *error = "cannot read the folder " + dir.string() + ": " + ec.message();
    return false;
  }
  // Directory order is unspecified; sorting gives the same manifest for the same files.
  std::sort(names.begin(), names.end());
  return WriteManifest(dir, names, error);
}

bool RemoveOutputFolder(const fs::path& dir, std::string* error) {
  const OutputFolderState state = InspectOutputFolder(dir);
  if (state.kind == OutputFolderState::Kind::Missing) return true;
  if (state.kind == OutputFolderState::Kind::Foreign) {
    *error = state.problem + "; not replacing it";
    return false;
  }
  std::error_code ec;
  for (const std::string& name : state.files) {
    if (IsRegularFile(dir / name)) fs::remove(dir / name, ec);
  }
  // The manifest goes after the files, so a removal cut short before this still leaves the
  // remaining ones listed.
  fs::remove(dir / kManifestName, ec);
  // Only an empty folder goes: whatever was put there since the look above stays with it.
  if (!fs::remove(dir, ec) || ec) {
    *error = "cannot remove the earlier output " + dir.string() + ": " +
             (ec ? ec.message() : std::string("it is gone"));
    return false;
  }
  return true;
}

bool ListedFolder::Open(const fs::path& dir, std::string* error) {
  OutputFolderState state = InspectOutputFolder(dir);
  if (state.kind == OutputFolderState::Kind::Foreign) {
    *error = state.problem + "; not writing into it";
    return false;
  }
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) {
    *error = "cannot create " + dir.string() + ": " + ec.message();
    return false;
  }
  dir_ = dir;
  // The earlier names must be taken over before WriteManifest truncates the file, or those files
  // would turn foreign at the next look.
  files_ = std::move(state.files);
  return WriteManifest(dir_, files_, error);
}

bool ListedFolder::Add(const std::string& name, std::string* error) {
  // A file written again under its name is listed once. Each new name rewrites the whole manifest.
  if (std::find(files_.begin(), files_.end(), name) != files_.end()) return true;
  files_.push_back(name);
  return WriteManifest(dir_, files_, error);
}

}  // namespace tarvel::host
