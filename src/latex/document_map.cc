#include "latex/document_map.h"

#include <algorithm>

const LabelLine* DocumentMap::label_line_of(long line) const {
  if (labels.empty() || line <= preamble_lines) return nullptr;
  auto after = std::upper_bound(labels.begin(), labels.end(), line,
                                [](long n, const LabelLine& l) { return n < l.document_line; });
  return after == labels.begin() ? &*after : &*(after - 1);
}

const LabelLine* DocumentMap::label_line_at(long line) const {
  // The first label line whose text stands at or after the line before `line`.
  auto at = std::lower_bound(labels.begin(), labels.end(), line - 1,
                             [](const LabelLine& l, long n) { return l.document_line < n; });
  if (at == labels.end() || at->document_line > line + 1) return nullptr;
  return &*at;
}
