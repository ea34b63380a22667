#pragma once

#include <cstdint>
#include <string>

// Files read from outside (settings stores, theme images, catalogues, scenarios) are read only when
// they are regular files within the size their kind may have: a link to /dev/zero, a FIFO or a sparse
// file of gigabytes is refused with the file and the limit, never read until memory runs out or waited
// on for ever. The limits are listed in docs/hardening.md.
enum class InputKind { SettingsStore, ThemeImage, Catalogue, Scenario, OutputManifest };

// The most bytes a file of that kind may have.
std::uintmax_t InputLimit(InputKind kind);

struct InputFile {
  enum class Status { Read, Missing, Refused } status = Status::Missing;
  std::string bytes;    // the whole file, when read
  std::string reason;   // why not: "a FIFO, not a regular file"
  std::string problem;  // the same with the file: "<file>: <reason>"
  bool Read() const { return status == Status::Read; }
};

// Reads a whole file of this kind. A symbolic link is followed: what it leads to must be a regular file.
InputFile ReadInputFile(const std::string& utf8Path, InputKind kind);
