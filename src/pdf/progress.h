// The progress of a typesetting run, for a terminal: the pages each TeX has shipped out, and one
// line on standard error that says so.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <utility>

namespace pdf {

// Counts the pages a running TeX has shipped out ("[1] [2] ..." in its output file `path`).
class PageCounter {
 public:
  explicit PageCounter(std::string path) : path_(std::move(path)) {}
  // The pages so far: what the file holds beyond the last call is read.
  long pages();

 private:
  void count(char c);
  std::string path_;
  off_t offset_ = 0;
  int state_ = 0;
  long pages_ = 0;
};

// One line of progress on standard error, rewritten in place; nothing unless `on`.
class ProgressLine {
 public:
  explicit ProgressLine(bool on) : on_(on), begun_(std::chrono::steady_clock::now()) {}
  ~ProgressLine() { clear(); }
  bool on() const { return on_; }
  // Shown once the job has run for half a second, so short jobs print nothing.
  void show(const std::string& text);
  void clear();

 private:
  bool on_;
  std::chrono::steady_clock::time_point begun_;
  size_t width_ = 0;
};

}  // namespace pdf
