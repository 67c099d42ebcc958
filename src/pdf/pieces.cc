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

// Line `n` (1-based) without its line end.
std::string_view line_at(std::string_view text, const std::vector<size_t>& starts, long n) {
  std::string_view line = text.substr(starts[n - 1], starts[n] - starts[n - 1]);
  if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

}  // namespace

DocumentShape read_shape(std::string_view document) {
  DocumentShape shape;
  std::vector<size_t> starts = line_starts(document);
  const long lines = static_cast<long>(starts.size()) - 1;
  auto line = [&](long n) { return line_at(document, starts, n); };

  long n = 1;
  while (n <= lines && line(n) != "\\begin{document}") ++n;
  if (n + 3 > lines || line(n + 1) != "\\setlength{\\unitlength}{1mm}") return {};
  const long preamble = n + 1;
  // Sheets: "\noindent%", "\begin{picture}..." ... "\end{picture}", separated by "\newpage".
  // A label's text line always starts with its size command, so these lines are the frame's.
  std::vector<long> sheet_starts, sheet_ends;
  for (n = preamble + 1;;) {
    if (n + 1 > lines || line(n) != "\\noindent%" || !line(n + 1).starts_with("\\begin{picture}")) {
      return {};
    }
    sheet_starts.push_back(n);
    long end = n + 2;
    while (end <= lines &&
           !(line(end) == "\\end{picture}" && (end + 1 > lines || line(end + 1) == "\\newpage" ||
                                               line(end + 1) == "\\end{document}"))) {
      ++end;
    }
    if (end + 1 > lines) return {};
    sheet_ends.push_back(end);
    if (line(end + 1) == "\\end{document}") {
      shape.end_line = end + 1;
      break;
    }
    n = end + 2;
  }
  shape.preamble_lines = preamble;
  shape.sheet_starts = std::move(sheet_starts);
  shape.sheet_ends = std::move(sheet_ends);
  return shape;
}

int piece_count(long sheets, int jobs) {
  long count = std::min<long>(jobs, sheets / min_sheets_per_piece);
  return static_cast<int>(std::max<long>(count, 1));
}

long Piece::document_line(long piece_line) const {
  if (piece_line <= preamble_lines) return piece_line;
  long offset = std::min(piece_line - preamble_lines, body_lines);
  return body_start + offset - 1;
}

Piece whole_document(std::string_view document, const DocumentShape& shape) {
  Piece piece;
  piece.text = std::string(document);
  piece.sheets = static_cast<long>(shape.sheet_starts.size());
  piece.preamble_lines = 0;
  piece.body_start = 1;
  piece.body_lines = static_cast<long>(line_starts(document).size()) - 1;
  return piece;
}

std::vector<Piece> cut_pieces(std::string_view document, const DocumentShape& shape, int count) {
  std::vector<size_t> starts = line_starts(document);
  const long sheets = static_cast<long>(shape.sheet_starts.size());
  const std::string_view preamble = document.substr(0, starts[shape.preamble_lines]);
  std::vector<Piece> pieces;
  for (int i = 0; i < count; ++i) {
    long first = sheets * i / count;
    long last = sheets * (i + 1) / count - 1;
    if (last < first) continue;
    Piece piece;
    piece.sheets = last - first + 1;
    piece.preamble_lines = shape.preamble_lines;
    piece.body_start = shape.sheet_starts[first];
    piece.body_lines = shape.sheet_ends[last] - piece.body_start + 1;
    size_t from = starts[piece.body_start - 1];
    size_t to = starts[shape.sheet_ends[last]];
    piece.text.reserve(preamble.size() + (to - from) + 16);
    piece.text.append(preamble).append(document.substr(from, to - from));
    if (piece.text.back() != '\n') piece.text += '\n';
    piece.text += "\\end{document}\n";
    pieces.push_back(std::move(piece));
  }
  return pieces;
}

}  // namespace pdf
