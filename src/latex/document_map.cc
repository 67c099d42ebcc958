#include "latex/document_map.h"

#include <algorithm>

const LabelLine* DocumentMap::label_line_of(long line) const {
  if (labels.empty() || line <= preamble_lines) return nullptr;
  auto after = std::upper_bound(labels.begin(), labels.end(), line,
                                [](long n, const LabelLine& l) { return n < l.document_line; });
  return after == labels.begin() ? &*after : &*(after - 1);
}
