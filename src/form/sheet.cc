#include "form/sheet.h"

#include <cmath>
#include <limits>

bool is_platex_class(std::string_view documentstyle) {
  size_t open = documentstyle.rfind('{');
  size_t close = documentstyle.find('}', open == std::string_view::npos ? 0 : open);
  if (open == std::string_view::npos || close == std::string_view::npos) return false;
  std::string_view name = documentstyle.substr(open + 1, close - open - 1);
  return name.starts_with('j') || name == "tarticle" || name == "treport" || name == "tbook";
}

int16_t trunc_to_int16(double value) {
  constexpr int16_t highest = std::numeric_limits<int16_t>::max();
  constexpr int16_t lowest = std::numeric_limits<int16_t>::min();
  if (std::isnan(value)) return 0;
  if (value >= highest) return highest;
  if (value <= lowest) return lowest;
  return static_cast<int16_t>(value);
}

int16_t labels_per_page(const SheetType& sheet) {
  return trunc_to_int16(sheet.rows * sheet.cols);
}

int16_t column_count(const SheetType& sheet) {
  return trunc_to_int16(sheet.cols);
}
