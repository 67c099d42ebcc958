// TeX's copy of a document, kept in a file: read back in ranges or block by block, and copied
// into the pieces' files from there, so that a document of any size is never held in memory.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "text/file_handle.h"

namespace pdf {

// A run of bytes of a document.
struct ByteRange {
  size_t offset = 0;
  size_t size = 0;
  size_t end() const { return offset + size; }
};

class TexDocument {
 public:
  // The document that the open file `file` holds, all its bytes written out.
  explicit TexDocument(FileHandle file);
  // `text` in a temporary file of its own.
  static TexDocument of_text(std::string_view text);

  size_t size() const { return size_; }
  ByteRange whole() const { return {0, size_}; }

  // The bytes of `range`.
  std::string read(ByteRange range) const;

  // Hands the bytes of `range` to `block` in order, in blocks that each end at a line end (the
  // last one at the range's end), so that no character and no line is ever split; `block`
  // returns false to stop.
  void scan(ByteRange range, const std::function<bool(std::string_view)>& block) const;

  // Appends the bytes of `range` to the open file `out`; false when a write fails (errno tells
  // why).
  bool copy_to(int out, ByteRange range) const;

 private:
  FileHandle file_;
  size_t size_ = 0;
};

// Whether the whole document is valid UTF-8.
bool is_utf8(const TexDocument& document);

// The lines before \begin{document} (the whole text when there is none), as preamble_of
// (engine.h) finds them.
std::string preamble_of(const TexDocument& document);

// The offsets where the lines `lines` (1-based, ascending) begin; a line past the last one begins
// at the end of the document.
std::vector<size_t> line_offsets(const TexDocument& document, const std::vector<long>& lines);

// The line ends in `range`.
long count_newlines(const TexDocument& document, ByteRange range);

// The text of line `line` (1-based) without its line end; "" past the end.
std::string line_text(const TexDocument& document, long line);

}  // namespace pdf
