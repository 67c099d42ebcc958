// The data line reader: the data file one line at a time.
#pragma once

#include <cstddef>
#include <string_view>

#include "text/text_input.h"

// Hands the data file over one line at a time: comment lines skipped, blank lines as empty
// texts, line ends and tabs after the first visible byte turned into spaces; a line read can be
// pushed back once. A line longer than max_line_length bytes arrives in pieces, each a line of
// its own.
class DataReader {
 public:
  static constexpr size_t max_line_length = 254;

  explicit DataReader(TextInput& input) : input_(input) {}

  // True when data_line() holds the next line, false at the end of the data.
  bool read_data_line();
  // The next read_data_line returns the current line once more.
  void unread_data_line() { pushed_back_ = true; }

  // The current line, up to its first zero byte.
  std::string_view data_line() const { return std::string_view(line_, length_); }
  // The name of the data in messages.
  const std::string& file_name() const { return input_.name(); }
  // The 1-based number of the physical line the current line was read from.
  long line_number() const { return line_number_; }

 private:
  TextInput& input_;
  char line_[max_line_length + 1] = {};  // and the terminator
  size_t length_ = 0;
  bool pushed_back_ = false;
  long line_number_ = 0;
  long next_line_number_ = 1;
};
