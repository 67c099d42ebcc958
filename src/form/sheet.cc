/*
 * Tells pLaTeX document styles from others and turns the sheet's real-valued counts into 16-bit
 * integers, with both counts going through trunc_to_int16.
 */
#include "form/sheet.h"

#include <cmath>
#include <limits>

bool is_platex_class(std::string_view style) {
  size_t at = style.find_first_not_of(" \t");
  if (at == std::string_view::npos) return false;
  // The bracketed options may be absent, but once opened they must be closed and followed by a
  // class in braces.
  if (style[at] == '[') {
    at = style.find(']', at);
    if (at == std::string_view::npos) return false;
    at = style.find_first_not_of(" \t", at + 1);
    if (at == std::string_view::npos) return false;
  }
  if (style[at] != '{') return false;
  size_t end = style.find('}', at);
  if (end == std::string_view::npos) return false;
  std::string_view name = style.substr(at + 1, end - at - 1);
  while (!name.empty() && (name.front() == ' ' || name.front() == '\t')) name.remove_prefix(1);
  while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.remove_suffix(1);
  for (std::string_view platex : {"jarticle", "jreport", "jbook", "tarticle", "treport", "tbook"}) {
    if (name == platex) return true;
  }
  // The bare name "js" does not count; "jsarticle" does.
  return name.size() > 2 && name.starts_with("js");
}

int16_t trunc_to_int16(double value) {
  constexpr int16_t highest = std::numeric_limits<int16_t>::max();
  constexpr int16_t lowest = std::numeric_limits<int16_t>::min();
  if (std::isnan(value)) return 0;
  // The limits are tested before the cast, which is undefined for values out of range.
  if (value >= highest) return highest;
  if (value <= lowest) return lowest;
  return static_cast<int16_t>(value);
}

int16_t labels_per_page(const SheetType& sheet) {
  // Multiplies before truncating: 2.5 rows by 2 columns give 5, not 4.
  return trunc_to_int16(sheet.rows * sheet.cols);
}

int16_t column_count(const SheetType& sheet) {
  return trunc_to_int16(sheet.cols);
}
