#include "latex/document_map.h"

std::optional<LabelLine> DocumentMap::label_line_of(long line) const {
  if (line <= preamble_lines) return std::nullopt;
  return labels.at_or_before(line);
}

std::optional<LabelLine> DocumentMap::label_line_at(long line) const {
  // The first label line whose text stands at or after the line before `line`.
  std::optional<LabelLine> at = labels.at_or_after(line - 1);
  if (at && at->document_line > line + 1) return std::nullopt;
  return at;
}
