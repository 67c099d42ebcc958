#include "latex/text_output.h"

#include <unistd.h>

#include <cerrno>

namespace {

// Writes straight to the file's descriptor, after whatever the stream itself still holds: through
// the stream, every block would be split in two writes, and the system would take twice as long.
bool write_all(std::FILE* file, const char* data, size_t size) {
  if (std::fflush(file) != 0) return false;
  int descriptor = fileno(file);
  while (size > 0) {
    ssize_t written = ::write(descriptor, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += written;
    size -= static_cast<size_t>(written);
  }
  return true;
}

}  // namespace

TextOutput::TextOutput(std::FILE* file) : file_(file) {}

TextOutput::TextOutput(std::string& memory) : memory_(&memory) {}

TextOutput::~TextOutput() {
  drain();
}

void TextOutput::drain() {
  if (used_ == 0) return;
  if (memory_ != nullptr) {
    memory_->append(buffer_, used_);
  } else if (!write_all(file_, buffer_, used_)) {
    failed_ = true;
  }
  used_ = 0;
}

bool TextOutput::flush() {
  drain();
  if (file_ != nullptr && (std::fflush(file_) != 0 || std::ferror(file_))) failed_ = true;
  return !failed_;
}

void TextOutput::put_long(std::string_view text) {
  drain();
  if (text.size() <= sizeof buffer_) {
    put(text);
  } else if (memory_ != nullptr) {
    memory_->append(text);
  } else if (!write_all(file_, text.data(), text.size())) {
    failed_ = true;
  }
}

std::string_view TextOutput::real_text(double value) {
  uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  CachedReal& slot = reals_[(bits * 0x9E3779B97F4A7C15ull) >> 54];
  if (slot.length == 0 || slot.bits != bits) {
    slot.bits = bits;
    slot.length = static_cast<uint8_t>(format_real(value, slot.text));
  }
  return std::string_view(slot.text, slot.length);
}

void TextOutput::print(std::string_view format, std::initializer_list<FormatArg> args) {
  format_into(*this, format, args);
  put('\n');
}
