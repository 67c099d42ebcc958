#include "text/text_input.h"

#include <cstring>

#include "text/error.h"

namespace {
constexpr char ctrl_z = 0x1A;
}

TextInput::TextInput(std::FILE* file, std::string name) : file_(file), name_(std::move(name)) {}

TextInput::TextInput(std::string_view bytes, std::string name)
    : name_(std::move(name)), begin_(bytes.data()), end_(bytes.data() + bytes.size()) {}

bool TextInput::fill() {
  if (begin_ != end_) return true;
  if (ended_ || file_ == nullptr) {
    ended_ = true;
    return false;
  }
  size_t count = std::fread(buffer_, 1, sizeof buffer_, file_);
  if (count == 0) {
    ended_ = true;
    if (std::ferror(file_)) fatal(msg::cant_read, name_);
    return false;
  }
  begin_ = buffer_;
  end_ = buffer_ + count;
  return true;
}

int TextInput::next_byte() {
  if (!fill()) return -1;
  char byte = *begin_++;
  if (byte == ctrl_z) {
    ended_ = true;
    begin_ = end_ = nullptr;
    file_ = nullptr;
    return -1;
  }
  if (byte == '\r' && fill() && *begin_ == '\n') {
    ++begin_;
    return '\n';
  }
  return static_cast<unsigned char>(byte);
}

size_t TextInput::read_line(char* buffer, size_t size) {
  if (size < 2) return 0;
  size_t count = 0;
  while (count < size - 1) {
    // Copy a run of plain bytes at once; CR and Ctrl-Z take the byte-wise path.
    if (fill()) {
      size_t room = size - 1 - count;
      size_t avail = static_cast<size_t>(end_ - begin_);
      size_t take = avail < room ? avail : room;
      size_t run = 0;
      while (run < take) {
        char byte = begin_[run];
        if (byte == '\r' || byte == ctrl_z) break;
        ++run;
        if (byte == '\n') break;
      }
      if (run > 0) {
        std::memcpy(buffer + count, begin_, run);
        begin_ += run;
        count += run;
        if (buffer[count - 1] == '\n') break;
        continue;
      }
    }
    int byte = next_byte();
    if (byte < 0) break;
    buffer[count++] = static_cast<char>(byte);
    if (byte == '\n') break;
  }
  if (count > 0) buffer[count] = '\0';
  return count;
}

bool TextInput::read_line(std::string& line) {
  std::string text;
  int byte = next_byte();
  if (byte < 0) return false;
  while (byte >= 0) {
    text.push_back(static_cast<char>(byte));
    if (byte == '\n') break;
    byte = next_byte();
  }
  line = std::move(text);
  return true;
}
