/*
 * Runs the program under test as a child process and hands back its exit status and what it wrote.
 * Input and output go through files in a scratch directory of their own, so a test's directory
 * holds just what the test and the program put there. The parent waits for the child to end before
 * it reads the files, which are removed when the run returns.
 */
#include "harness.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace harness {

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

}  // namespace

TempDir::TempDir() {
  std::string pattern = (fs::temp_directory_path() / "gumsheet-test-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  // A test may have taken away the owner's rights to the directory, without which its entries
  // could not be removed.
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
  fs::remove_all(path_, ignored);
}

void TempDir::write(const std::string& name, const std::string& bytes) const {
  fs::path file = path_ / name;
  fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::optional<std::string> TempDir::read(const std::string& name) const {
  if (!exists(name)) return std::nullopt;
  return slurp(path_ / name);
}

bool TempDir::exists(const std::string& name) const {
  std::error_code ignored;
  // symlink_status does not follow links, so a dangling link counts as existing.
  return fs::exists(fs::symlink_status(path_ / name, ignored));
}

Result run(const Command& command) {
  TempDir scratch;
  fs::path in_path = scratch.path() / "stdin";
  fs::path out_path =
      command.stdout_file.empty() ? scratch.path() / "stdout" : fs::path(command.stdout_file);
  fs::path err_path = scratch.path() / "stderr";
  scratch.write("stdin", command.input);

  std::vector<std::string> strings;
  strings.push_back(command.argv0);
  strings.insert(strings.end(), command.args.begin(), command.args.end());
  std::vector<char*> argv;
  // These pointers reach into strings, which must not grow or change from here until execv.
  for (std::string& s : strings) argv.push_back(s.data());
  argv.push_back(nullptr);

  pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    // The files are opened before the change of user and directory: mkdtemp opens the scratch
    // directory to its owner alone, and a relative stdout_file resolves against the parent's
    // directory.
    int in = ::open(in_path.c_str(), O_RDONLY);
    int out_flags = command.stdout_file.empty() ? O_WRONLY | O_CREAT | O_TRUNC : O_WRONLY;
    int out = ::open(out_path.c_str(), out_flags, 0644);
    int err = ::open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0 || err < 0) ::_exit(126);
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(err, 2);
    if (command.unprivileged && ::geteuid() == 0) {
      constexpr uid_t nobody = 65534;
      // Groups go first and the user last, since after setuid the process may no longer change the
      // others.
      if (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0) {
        ::_exit(126);
      }
    }
    if (!command.directory.empty() && ::chdir(command.directory.c_str()) != 0) ::_exit(126);
    for (const auto& [name, value] : command.env) ::setenv(name.c_str(), value.c_str(), 1);
    ::execv(command.binary.c_str(), argv.data());
    ::_exit(127);
  }
  int wait_status = 0;
  ::waitpid(pid, &wait_status, 0);
  Result result;
  if (WIFEXITED(wait_status)) {
    result.status = WEXITSTATUS(wait_status);
  } else if (WIFSIGNALED(wait_status)) {
    // As in a shell: death by SIGSEGV, signal 11, gives 139.
    result.status = 128 + WTERMSIG(wait_status);
  }
  if (command.stdout_file.empty()) result.out = slurp(out_path);
  result.err = slurp(err_path);
  return result;
}

Result run_in(const TempDir& dir, std::vector<std::string> args, std::string input) {
  Command command;
  command.args = std::move(args);
  command.input = std::move(input);
  command.directory = dir.path();
  return run(command);
}

std::string source_file(const std::string& relative) {
  return slurp(fs::path(GUMSHEET_SOURCE_DIR) / relative);
}

std::string source_file_path(const std::string& relative) {
  return (fs::path(GUMSHEET_SOURCE_DIR) / relative).string();
}

}  // namespace harness
