#pragma once

// Runs tarvel-host (or another program) as a child process, as a person or a script would.

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/TestPaths.h"

namespace tarvel::test {

struct ProcessResult {
  int exitCode = -1;
  std::string out;
  std::string err;
};

inline std::filesystem::path HostProgram() { return BuildDir() / "host" / "tarvel-host"; }

inline std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void WriteText(const std::filesystem::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary) << text;
}

// A fresh folder for one test.
inline std::filesystem::path TempFolder(const std::string& name) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                    ("tarvel-host-test-" + name + "-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

// Runs the host with these arguments (no shell quoting needed for our paths), from `cwd`.
inline ProcessResult RunHost(const std::vector<std::string>& args, const std::filesystem::path& work) {
  // A run that hangs (a modal loop that never ends) fails instead of stalling the test.
  std::string command = "cd '" + work.string() + "' && timeout 120 '" + HostProgram().string() + "'";
  for (const std::string& arg : args) command += " '" + arg + "'";
  command += " >'" + (work / "stdout.txt").string() + "' 2>'" + (work / "stderr.txt").string() + "'";
  const int status = std::system(command.c_str());
  ProcessResult result;
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.out = ReadText(work / "stdout.txt");
  result.err = ReadText(work / "stderr.txt");
  return result;
}

}  // namespace tarvel::test
