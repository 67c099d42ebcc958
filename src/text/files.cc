#include "text/files.h"

#include <cstdio>

#include "text/error.h"
#include "text/file_handle.h"
#include "text/text_input.h"

void write_whole_file(const std::string& name, std::string_view bytes) {
  FileHandle out(std::fopen(name.c_str(), "wb"));
  if (!out) fatal(msg::cant_open, name);
  if (std::fwrite(bytes.data(), 1, bytes.size(), out.get()) != bytes.size() ||
      std::fclose(out.release()) != 0) {
    fatal(msg::cant_write, name);
  }
}
