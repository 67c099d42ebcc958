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
  piece.body_lines = static_cast<long>(line_starts(document).size()) - 1;
  return piece;
}

std::vector<Piece> cut_pieces(std::string_view document, const DocumentMap& map, int count) {
  std::vector<size_t> starts = line_starts(document);
  const long sheets = static_cast<long>(map.sheets.size());
  const std::string_view preamble = document.substr(0, starts[map.preamble_lines]);
  std::vector<Piece> pieces;
  for (int i = 0; i < count; ++i) {
    long first = sheets * i / count;
    long last = sheets * (i + 1) / count - 1;
    if (last < first) continue;
    Piece piece;
    piece.sheets = last - first + 1;
    piece.preamble_lines = map.preamble_lines;
    piece.body_start = map.sheets[first].first;
    piece.body_lines = map.sheets[last].last - piece.body_start + 1;
    size_t from = starts[piece.body_start - 1];
    size_t to = starts[map.sheets[last].last];
    piece.head = preamble;
    piece.body = document.substr(from, to - from);
    piece.end = piece.body.ends_with('\n') ? "\\end{document}\n" : "\n\\end{document}\n";
    pieces.push_back(std::move(piece));
  }
  return pieces;
}

}  // namespace pdf
