// Label data: the data line reader and the sequencing of records into label placements.
#pragma once

#include <cstdint>
#include <string_view>

#include "form/form.h"
#include "latex/latex.h"
#include "text/text_input.h"

// Hands the data file over one line at a time: comment lines skipped, blank lines as empty
// texts, line ends and tabs after the first visible byte turned into spaces; a line read can be
// pushed back once.
class DataReader {
 public:
  static constexpr size_t line_size = 255;  // a read takes at most 254 bytes

  explicit DataReader(TextInput& input) : input_(input) {}

  // 1 when data_line() holds the next line, 0 at the end of the data.
  int16_t read_data_line();
  // The next read_data_line returns the current line once more.
  void unread_data_line() { pushed_back_ = 1; }

  // The current line, up to its first zero byte.
  std::string_view data_line() const { return std::string_view(line_, length_); }

 private:
  TextInput& input_;
  char line_[256] = {};
  size_t length_ = 0;
  int16_t pushed_back_ = 0;
};

// Reads the next record and places it: at its position or the running one, options.copies
// times, or on the rest of the sheet for a fill header. Returns 1 after a record, 0 at the end.
int16_t process_record(DataReader& reader, TextOutput& output, const SheetType& sheet,
                       RunOptions& options, LabelRecord& label);
