#include "pdf/pieces.h"

#include <algorithm>

namespace pdf {

namespace {

// The offset where each line begins, and one past the end as a last entry.
std::vector<size_t> line_starts(std::string_view text) {
  std::vector<size_t> starts{0};
  for (size_t at = text.find('\n'); at != std::string_view::npos; at = text.find('\n', at + 1)) {
    starts.push_back(at + 1);
  }
  if (starts.back() != text.size()) starts.push_back(text.size());
  return starts;
}

// The offsets where the lines `lines` (1-based, ascending; one past the last line is the end of
// the text) begin, found in one scan without noting every line.
std::vector<size_t> offsets_of_lines(std::string_view text, const std::vector<long>& lines) {
  std::vector<size_t> offsets;
  offsets.reserve(lines.size());
  long line = 1;
  size_t at = 0;
  for (long wanted : lines) {
    for (; line < wanted && at < text.size(); ++line) {
      size_t end = text.find('\n', at);
      at = end == std::string_view::npos ? text.size() : end + 1;
    }
    offsets.push_back(at);
  }
  return offsets;
}

long count_lines(std::string_view text) {
  long lines = static_cast<long>(std::count(text.begin(), text.end(), '\n'));
  return text.empty() || text.back() == '\n' ? lines : lines + 1;
}

}  // namespace

int piece_count(long sheets, int jobs) {
  long count = std::min<long>(jobs, sheets / min_sheets_per_piece);
  return static_cast<int>(std::max<long>(count, 1));
}

long Piece::document_line(long piece_line) const {
  if (added_line > 0 && piece_line >= added_line) --piece_line;
  if (piece_line <= preamble_lines) return piece_line;
  long offset = std::min(piece_line - preamble_lines, body_lines);
  return body_start + offset - 1;
}

std::string Piece::text() const {
  std::string text;
  for (std::string_view part : parts()) text.append(part);
  return text;
}

void add_preamble_line(Piece& piece, std::string_view line) {
  std::vector<size_t> starts = line_starts(piece.head);
  for (size_t n = 0; n + 1 < starts.size(); ++n) {
    std::string_view text = piece.head.substr(starts[n], starts[n + 1] - starts[n]);
    if (text != "\\begin{document}\n" && text != "\\begin{document}") continue;
    piece.tail = piece.head.substr(starts[n]);
    piece.head = piece.head.substr(0, starts[n]);
    piece.added = std::string(line) + "\n";
    piece.added_line = static_cast<long>(n) + 1;
    return;
  }
}

Piece whole_document(std::string_view document, const DocumentMap& map) {
  Piece piece;
  piece.head = document;
  piece.sheets = static_cast<long>(map.sheets.size());
  piece.preamble_lines = 0;
  piece.body_start = 1;
  piece.body_lines = count_lines(document);
  return piece;
}

std::vector<Piece> cut_pieces(std::string_view document, const DocumentMap& map, int count) {
  const long sheets = static_cast<long>(map.sheets.size());
  // The lines where the preamble ends and where each piece begins and ends.
  struct Span {
    long first, last;
  };
  std::vector<Span> spans;
  std::vector<long> lines = {map.preamble_lines + 1};
  for (int i = 0; i < count; ++i) {
    long first = sheets * i / count;
    long last = sheets * (i + 1) / count - 1;
    if (last < first) continue;
    spans.push_back({first, last});
    lines.push_back(map.sheets[first].first);
    lines.push_back(map.sheets[last].last + 1);
  }
  const std::vector<size_t> offsets = offsets_of_lines(document, lines);
  const std::string_view preamble = document.substr(0, offsets[0]);
  std::vector<Piece> pieces;
  for (size_t i = 0; i < spans.size(); ++i) {
    const long first = spans[i].first, last = spans[i].last;
    Piece piece;
    piece.sheets = last - first + 1;
    piece.preamble_lines = map.preamble_lines;
    piece.body_start = map.sheets[first].first;
    piece.body_lines = map.sheets[last].last - piece.body_start + 1;
    size_t from = offsets[2 * i + 1];
    size_t to = offsets[2 * i + 2];
    piece.head = preamble;
    piece.body = document.substr(from, to - from);
    piece.end = piece.body.ends_with('\n') ? "\\end{document}\n" : "\n\\end{document}\n";
    pieces.push_back(std::move(piece));
  }
  return pieces;
}

}  // namespace pdf
