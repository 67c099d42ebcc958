// End-to-end harness: runs the built gumsheet binary in a scratch directory and collects what it
// did (exit status, standard output, standard error, files left behind).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace harness {

// A fresh, empty directory that is removed with the object.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // Writes `bytes` to `name` (relative to the directory), creating parent directories.
  void write(const std::string& name, const std::string& bytes) const;
  // The bytes of `name`, or nothing when it does not exist.
  std::optional<std::string> read(const std::string& name) const;
  bool exists(const std::string& name) const;

 private:
  std::filesystem::path path_;
};

struct Result {
  int status = -1;  // exit status; 128 + signal number when killed by a signal
  std::string out;
  std::string err;
};

struct Command {
  std::vector<std::string> args;    // the arguments after argv[0]
  std::string input;                // bytes on standard input
  std::string argv0 = "gumsheet";   // what the program receives as its own path
  std::filesystem::path directory;  // working directory; empty: the current one
  std::string stdout_file;          // where standard output goes; empty: collected in Result::out
  // Run as the unprivileged user nobody when the tests run as root, so that permission bits
  // apply. The program and `directory` must then be open to other users.
  bool unprivileged = false;
  std::string binary = GUMSHEET_BINARY;
  // Set in the program's environment. By default no user library and no printer calibration is
  // found, whatever the home directory and the environment of the one who runs the tests hold.
  std::vector<std::pair<std::string, std::string>> env = {
      {"XDG_CONFIG_HOME", "/nonexistent/gumsheet-tests"}, {"GUMSHEET_PRINTER", ""}};
};

Result run(const Command& command);

// Shorthand: runs gumsheet in `dir` with `args` and `input`.
Result run_in(const TempDir& dir, std::vector<std::string> args, std::string input = "");

// The contents of a file of the source tree, e.g. "tests/fixtures/office.cfg".
std::string source_file(const std::string& relative);
// The path of a file of the source tree.
std::string source_file_path(const std::string& relative);

}  // namespace harness
