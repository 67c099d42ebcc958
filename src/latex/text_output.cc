#include "latex/text_output.h"

#include <cstring>

#include "latex/number_format.h"

TextOutput::TextOutput(std::FILE* file) : file_(file) {}

TextOutput::TextOutput(std::string& memory) : memory_(&memory) {}

TextOutput::~TextOutput() { drain(); }

void TextOutput::drain() {
  if (used_ == 0) return;
  if (memory_ != nullptr) {
    memory_->append(buffer_, used_);
  } else if (std::fwrite(buffer_, 1, used_, file_) != used_) {
    failed_ = true;
  }
  used_ = 0;
}

bool TextOutput::flush() {
  drain();
  if (file_ != nullptr && (std::fflush(file_) != 0 || std::ferror(file_))) failed_ = true;
  return !failed_;
}

void TextOutput::put(std::string_view text) {
  if (text.size() > sizeof buffer_ - used_) {
    drain();
    if (text.size() > sizeof buffer_) {
      if (memory_ != nullptr) {
        memory_->append(text);
      } else if (std::fwrite(text.data(), 1, text.size(), file_) != text.size()) {
        failed_ = true;
      }
      return;
    }
  }
  std::memcpy(buffer_ + used_, text.data(), text.size());
  used_ += text.size();
}

void TextOutput::put(char byte) {
  if (used_ == sizeof buffer_) drain();
  buffer_[used_++] = byte;
}

void TextOutput::put_real(double value) {
  if (sizeof buffer_ - used_ < max_real_text) drain();
  used_ += format_real(value, buffer_ + used_);
}

void TextOutput::print(std::string_view format, std::initializer_list<FormatArg> args) {
  const FormatArg* arg = args.begin();
  size_t start = 0;
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%' || i + 1 == format.size()) continue;
    put(format.substr(start, i - start));
    char conversion = format[++i];
    if (conversion == '%') {
      put('%');
    } else if (arg != args.end()) {
      if (arg->is_text()) {
        put(arg->text());
      } else {
        put_real(arg->real());
      }
      ++arg;
    }
    start = i + 1;
  }
  put(format.substr(start));
  put('\n');
}
