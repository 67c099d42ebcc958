/*
 * Looks a character up in a sorted table of inclusive ranges by binary search.
 */
#include "text/japanese_font.h"

#include <algorithm>
#include <iterator>

namespace {

struct Range {
  char32_t first;
  char32_t last;
};

constexpr Range ranges[] = {
#include "text/japanese_font_table.inc"
};

}  // namespace

bool japanese_font_has(char32_t code) {
  const Range* found =
      std::upper_bound(std::begin(ranges), std::end(ranges), code,
                       [](char32_t wanted, const Range& range) { return wanted < range.first; });
  // `found` is the first range beginning after `code`, so only the one before it can hold `code`.
  return found != std::begin(ranges) && code <= (found - 1)->last;
}
