// The label lines of a document map, kept in a temporary file as they are added, with one entry
// in memory for each block of them: the map of a million labels holds their texts on disk, and a
// line is found again by its document line with one read.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "text/file_handle.h"

// One label text line: the document line that holds its text (after the line that opens its
// box), the data line it came from, and its text as typed: for plain text the line before it
// became LaTeX (UTF-8). A data line's text usually ends in the space that stands for its line
// feed.
struct LabelLine {
  long document_line = 0;
  long data_line = 0;
  std::string text;
};

class LabelLines {
 public:
  // Lines are added in document order: document_line ascending.
  void add(long document_line, long data_line, std::string_view text);

  size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }

  // The last label line at or before document line `line`, else the first one; none when there
  // are no lines.
  std::optional<LabelLine> at_or_before(long line) const;

  // The first label line at or after document line `line`, if any.
  std::optional<LabelLine> at_or_after(long line) const;

  // Hands every label line to `each`, in document order.
  void for_each(const std::function<void(const LabelLine&)>& each) const;

 private:
  // Where a block of lines begins: its first line's document line, and its offset in the file.
  struct Block {
    long first_line;
    size_t offset;
  };
  static constexpr size_t lines_a_block = 128;

  const std::vector<LabelLine>& read_block(size_t block) const;
  size_t block_of(long line) const;

  FileHandle file_;  // opened with the first line
  std::vector<Block> blocks_;
  size_t bytes_ = 0;  // written to the file
  size_t count_ = 0;
  // The block read last: lookups come in document order, many from one block.
  mutable size_t cached_ = static_cast<size_t>(-1);
  mutable std::vector<LabelLine> cache_;
};
