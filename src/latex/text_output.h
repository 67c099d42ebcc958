// The document's output stream: buffered in large blocks, written to a file or kept in memory.
// Writers format each line with a printf-like format of their own ("%s", "%g", "%%").
#pragma once

#include <cstddef>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <string_view>

// One argument of TextOutput::print: a text for "%s" or a real for "%g".
class FormatArg {
 public:
  FormatArg(double real) : real_(real), is_text_(false) {}
  FormatArg(std::string_view text) : text_(text), is_text_(true) {}
  FormatArg(const char* text) : text_(text), is_text_(true) {}
  FormatArg(const std::string& text) : text_(text), is_text_(true) {}

  bool is_text() const { return is_text_; }
  double real() const { return real_; }
  std::string_view text() const { return text_; }

 private:
  double real_ = 0.0;
  std::string_view text_;
  bool is_text_;
};

class TextOutput {
 public:
  // Writes to an open file, which the caller keeps and closes.
  explicit TextOutput(std::FILE* file);
  // Appends to `memory`.
  explicit TextOutput(std::string& memory);
  // Hands on whatever is still buffered, so that output written before an error is kept.
  ~TextOutput();
  TextOutput(const TextOutput&) = delete;
  TextOutput& operator=(const TextOutput&) = delete;

  // Writes `format` with its conversions filled from `args` in order, then a line end.
  // "%s" takes a text, "%g" a real, "%%" writes one percent sign.
  void print(std::string_view format, std::initializer_list<FormatArg> args = {});

  void put(std::string_view text);
  void put(char byte);
  void put_real(double value);

  // Hands the buffered bytes to the file and flushes it; false when any write so far failed.
  bool flush();

 private:
  void drain();

  std::FILE* file_ = nullptr;
  std::string* memory_ = nullptr;
  bool failed_ = false;
  size_t used_ = 0;
  char buffer_[1 << 16];
};
