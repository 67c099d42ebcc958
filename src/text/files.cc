#include "text/files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "text/error.h"
#include "text/file_handle.h"
#include "text/messages.h"
#include "text/text_input.h"

void write_whole_file(const std::string& name, std::string_view bytes) {
  FileHandle out(std::fopen(name.c_str(), "wb"));
  if (!out) fatal_errno(msg::cant_open, name);
  if (std::fwrite(bytes.data(), 1, bytes.size(), out.get()) != bytes.size() ||
      std::fclose(out.release()) != 0) {
    fatal_errno(msg::cant_write, name);
  }
}

bool write_all(int descriptor, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return false;
    if (written == 0) {  // no progress and no reason: count it as the device's failure
      errno = EIO;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

std::string read_whole_stream(std::FILE* file, const std::string& name) {
  std::string bytes;
  char block[1 << 16];
  for (size_t got; (got = std::fread(block, 1, sizeof block, file)) > 0;) bytes.append(block, got);
  if (std::ferror(file)) fatal(msg::cant_read, name);
  return bytes;
}

std::string read_whole_file(const std::string& name) {
  FileHandle file(std::fopen(name.c_str(), "rb"));
  if (!file) fatal(msg::cant_open, name);
  return read_whole_stream(file.get(), name);
}
