// A file written under a temporary name and put in place whole: until commit() the file of that
// name keeps what it held, and a file never committed leaves nothing behind. Output that must
// not be seen half-written goes through one, in constant memory.
#pragma once

#include <cstdio>
#include <string>

#include "text/file_handle.h"

class ReplacingFile {
 public:
  // Opens a temporary file beside `target` ("-": standard output, for which the bytes wait in
  // an unnamed temporary file until commit). "can't open file " with `target` when that fails.
  explicit ReplacingFile(std::string target);
  // Removes the temporary file unless committed.
  ~ReplacingFile();
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;

  // Where the bytes go until commit.
  std::FILE* file() const { return file_.get(); }

  // Puts the whole file in place of the target, with the target's permissions when it existed
  // (else those a new file gets), or copies it to standard output. "can't write file " with the
  // target when any write failed.
  void commit();

 private:
  std::string shown_;      // the target as named, for messages
  std::string target_;     // the file replaced (symbolic links followed), "-" for standard output
  std::string temporary_;  // the temporary's name; empty once it is gone or for standard output
  FileHandle file_;
};
