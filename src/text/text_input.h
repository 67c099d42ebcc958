// The text-mode input stream: the one place that reads bytes from a file, standard input or
// memory. A carriage return directly followed by a line feed reads as one line feed (a lone
// carriage return stays), and a Ctrl-Z byte ends the data for good.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

class TextInput {
 public:
  // Reads from an open file, which the caller keeps and closes; `name` is shown when a read fails.
  TextInput(std::FILE* file, std::string name);
  // Reads the given bytes, which must outlive the stream.
  TextInput(std::string_view bytes, std::string name);
  TextInput(const TextInput&) = delete;
  TextInput& operator=(const TextInput&) = delete;

  // The fgets contract: reads at most size - 1 bytes, up to and including a line feed, into
  // `buffer` and terminates them with a zero byte. Returns the number of bytes read; 0 at the end
  // of the data, leaving `buffer` unchanged. A read error is reported as "can't read file ".
  size_t read_line(char* buffer, size_t size);

  // Reads one whole line, of any length, up to and including its line feed, into `line`.
  // Returns false at the end of the data, leaving `line` unchanged.
  bool read_line(std::string& line);

 private:
  // Returns the next byte after text-mode translation, or -1 at the end of the data.
  int next_byte();
  // Makes at least one raw byte available; false at the end of the data.
  bool fill();

  std::FILE* file_ = nullptr;
  std::string name_;
  const char* begin_ = nullptr;  // unread raw bytes
  const char* end_ = nullptr;
  bool ended_ = false;
  char buffer_[1 << 16];
};
