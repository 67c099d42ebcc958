// The document's output stream: buffered in large blocks, written to a file or kept in memory.
// Writers format each line with a printf-like format of their own ("%s", "%g", "%%").
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>

#include "latex/number_format.h"

// One argument of a format: a text for "%s" or a real for "%g".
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

// Writes `format` into `sink` with its conversions filled from `args` in order: "%s" takes a
// text, "%g" a real, "%%" writes one percent sign. `sink` has put(std::string_view), put(char)
// and put_real(double).
template <class Sink>
void format_into(Sink& sink, std::string_view format, std::initializer_list<FormatArg> args) {
  const FormatArg* arg = args.begin();
  size_t start = 0;
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%' || i + 1 == format.size()) continue;
    sink.put(format.substr(start, i - start));
    char conversion = format[++i];
    if (conversion == '%') {
      sink.put('%');
    } else if (arg != args.end()) {
      if (arg->is_text()) {
        sink.put(arg->text());
      } else {
        sink.put_real(arg->real());
      }
      ++arg;
    }
    start = i + 1;
  }
  sink.put(format.substr(start));
}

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

  // Writes `format` filled from `args` (see format_into), then a line end.
  void print(std::string_view format, std::initializer_list<FormatArg> args = {});

  void put(std::string_view text) {
    if (text.size() > sizeof buffer_ - used_) return put_long(text);
    std::memcpy(buffer_ + used_, text.data(), text.size());
    used_ += text.size();
  }
  void put(char byte) {
    if (used_ == sizeof buffer_) drain();
    buffer_[used_++] = byte;
  }
  // Writes `value` as format_real does.
  void put_real(double value) { put(real_text(value)); }

  // `value` as format_real writes it; the text stays valid until the next call.
  std::string_view real_text(double value);

  // Hands the buffered bytes to the file and flushes it; false when any write so far failed.
  bool flush();

 private:
  void drain();
  void put_long(std::string_view text);

  // The text of a recently written real, keyed on its bits: a document writes the same few
  // coordinates and sizes over and over, and formatting a real costs more than copying it.
  struct CachedReal {
    uint64_t bits = 0;
    uint8_t length = 0;  // 0: empty slot
    char text[max_real_text];
  };

  std::FILE* file_ = nullptr;
  std::string* memory_ = nullptr;
  bool failed_ = false;
  size_t used_ = 0;
  std::array<CachedReal, 1024> reals_{};
  char buffer_[1 << 16];
};
