#include "pdf/progress.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace pdf {

long PageCounter::pages() {
  int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return pages_;
  char buffer[65536];
  for (ssize_t got; (got = ::pread(fd, buffer, sizeof buffer, offset_)) > 0;) {
    offset_ += got;
    for (ssize_t i = 0; i < got; ++i) count(buffer[i]);
  }
  ::close(fd);
  return pages_;
}

void PageCounter::count(char c) {
  if (c == '[') {
    state_ = 1;
  } else if (c >= '0' && c <= '9' && state_ >= 1) {
    state_ = 2;
  } else {
    if (c == ']' && state_ == 2) ++pages_;
    state_ = 0;
  }
}

void ProgressLine::show(const std::string& text) {
  if (!on_ || std::chrono::steady_clock::now() - begun_ < std::chrono::milliseconds(500)) return;
  std::string line = "\r" + text;
  if (text.size() < width_) line.append(width_ - text.size(), ' ');
  width_ = std::max(width_, text.size());
  std::fputs(line.c_str(), stderr);
  std::fflush(stderr);
}

void ProgressLine::clear() {
  if (width_ == 0) return;
  std::string blank = "\r" + std::string(width_, ' ') + "\r";
  std::fputs(blank.c_str(), stderr);
  std::fflush(stderr);
  width_ = 0;
}

}  // namespace pdf
