#include "text/replacing_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "text/error.h"
#include "text/files.h"
#include "text/messages.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view standard_output = "-";

// The file a name stands for: symbolic links followed, so that a link keeps pointing at the
// new file.
std::string resolved(const std::string& name) {
  std::error_code failed;
  fs::path real = fs::canonical(name, failed);
  return failed ? name : real.string();
}

}  // namespace

ReplacingFile::ReplacingFile(std::string target) : shown_(target), target_(std::move(target)) {
  if (target_ == standard_output) {
    file_.reset(std::tmpfile());
    if (!file_) fatal_errno(msg::cant_write, standard_output_name);
    return;
  }
  target_ = resolved(target_);
  fs::path folder = fs::path(target_).parent_path();
  std::string pattern = ((folder.empty() ? fs::path(".") : folder) /
                         ("." + fs::path(target_).filename().string() + ".XXXXXX"))
                            .string();
  int fd = ::mkstemp(pattern.data());
  if (fd < 0) fatal_errno(msg::cant_open, shown_);
  temporary_ = pattern;
  struct stat old;
  mode_t mode;
  if (::stat(target_.c_str(), &old) == 0) {
    mode = old.st_mode & 07777;
  } else {
    mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  ::fchmod(fd, mode);
  file_.reset(::fdopen(fd, "wb"));
  if (!file_) {
    int reason = errno;
    ::close(fd);
    errno = reason;
    fatal_errno(msg::cant_open, shown_);
  }
}

ReplacingFile::~ReplacingFile() {
  file_.reset();
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
}

void ReplacingFile::commit() {
  if (target_ == standard_output) {
    bool copied = std::fflush(file_.get()) == 0 && std::fseek(file_.get(), 0, SEEK_SET) == 0;
    char block[1 << 16];
    for (size_t got; copied && (got = std::fread(block, 1, sizeof block, file_.get())) > 0;) {
      copied = write_all(1, std::string_view(block, got));
    }
    if (!copied || std::ferror(file_.get())) fatal_errno(msg::cant_write, standard_output_name);
    return;
  }
  bool written = std::fclose(file_.release()) == 0;
  if (!written || ::rename(temporary_.c_str(), target_.c_str()) != 0) {
    fatal_errno(msg::cant_write, shown_);
  }
  temporary_.clear();
}
