#include "text/file_encoding.h"

#include <sys/stat.h>

#include "text/encoding_detector.h"
#include "text/error.h"
#include "text/messages.h"

namespace {

bool can_seek(std::FILE* file, long& start) {
  struct stat status;
  if (::fstat(::fileno(file), &status) != 0 || !S_ISREG(status.st_mode)) return false;
  start = std::ftell(file);
  return start >= 0;
}

}  // namespace

Encoding detect_file_encoding(std::FILE*& file, FileHandle& spool, const std::string& name) {
  long start = 0;
  const bool seekable = can_seek(file, start);
  if (!seekable) {
    spool.reset(std::tmpfile());
    if (!spool) fatal(msg::cant_write, "a temporary file");
  }
  EncodingDetector detector;
  char block[1 << 16];
  for (;;) {
    size_t count = std::fread(block, 1, sizeof block, file);
    if (count == 0) {
      if (std::ferror(file)) fatal(msg::cant_read, name);
      break;
    }
    detector.feed(std::string_view(block, count));
    if (spool && std::fwrite(block, 1, count, spool.get()) != count) {
      fatal(msg::cant_write, "a temporary file");
    }
    if (seekable && detector.settled()) break;  // the rest need not be read twice
  }
  if (seekable) {
    if (std::fseek(file, start, SEEK_SET) != 0) fatal(msg::cant_read, name);
  } else {
    if (std::fflush(spool.get()) != 0 || std::fseek(spool.get(), 0, SEEK_SET) != 0) {
      fatal(msg::cant_write, "a temporary file");
    }
    file = spool.get();
  }
  return detector.decide();
}

void make_rereadable(std::FILE*& file, FileHandle& spool, const std::string& name) {
  long start = 0;
  if (can_seek(file, start)) return;
  spool.reset(std::tmpfile());
  if (!spool) fatal(msg::cant_write, "a temporary file");
  char block[1 << 16];
  for (;;) {
    size_t count = std::fread(block, 1, sizeof block, file);
    if (count == 0) {
      if (std::ferror(file)) fatal(msg::cant_read, name);
      break;
    }
    if (std::fwrite(block, 1, count, spool.get()) != count) {
      fatal(msg::cant_write, "a temporary file");
    }
  }
  if (std::fflush(spool.get()) != 0 || std::fseek(spool.get(), 0, SEEK_SET) != 0) {
    fatal(msg::cant_write, "a temporary file");
  }
  file = spool.get();
}

Encoding detect_encoding(std::string_view bytes) {
  EncodingDetector detector;
  detector.feed(bytes);
  return detector.decide();
}
